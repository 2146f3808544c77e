#pragma once
// Whether Wine's server is running on a machine folder. A machine folder may be a Wine prefix too
// (drive_c, system.reg and user.reg are laid out as Wine lays them out), and while Wine runs there
// its server holds the registry in memory and writes it back over the files from time to time,
// undoing any change made to them meanwhile. Programs that change the registry therefore refuse
// to while such a server is running.

#include <base/Types.h>

// The process number of the Wine server serving folder, or 0 when none is. The server keeps a
// folder of its own named after the prefix's device and inode ("server-<dev>-<inode>", in hex),
// in /tmp/.wine-<uid> or, in Debian's Wine, in the temporary folder named by the prefix's file
// "wineserver"; it holds a lock on the file "lock" there for as long as it runs.
int RunningWineServer(const String& folder);

// The message for a refused change: names the folder and says to stop the server first.
String WineServerRunningMessage(const String& folder, int serverProcess);
