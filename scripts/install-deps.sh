#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run.
# Does nothing when every package is already present, so it is cheap to call before each build.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev            # Qt 6 Core, Gui, Widgets, PrintSupport, DBus (screens, fonts, painting, dialogs, printing, screen readers)
  libgtest-dev libgmock-dev googletest  # unit tests
  clang libclang-rt-dev             # sanitizer and libFuzzer runtimes for the fuzz targets
  fonts-dejavu-core fonts-liberation2  # the fonts behind the default font names
  xvfb xauth                        # a virtual display for screenshots of real windows
  poppler-utils                     # pdfinfo, pdfimages, pdftoppm: tests read printed PDFs back
  doxygen                           # the API reference (scripts/build-docs.sh)
  clang-format                      # the formatting check of changed files (scripts/check-format.sh)
  xdotool                           # real mouse and key events for the scripted run of the demo
  imagemagick                       # import: screenshots of the virtual display
  adwaita-qt6                       # the Adwaita and Adwaita-Dark Qt styles of the docs' screenshots
  at-spi2-core dbus python3-pyatspi # a screen reader's bus and client for scripts/check-accessibility.sh
  qt6-tools-dev libqt6opengl6-dev   # Qt Designer's plugin interfaces and QUiLoader (the designer plugin)
  designer-qt6                      # Qt Designer, for the scripted run of the plugin in it
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
