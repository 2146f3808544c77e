#pragma once
// The class library's basic classes in one include, and the list error that lists share.

#include <base/Object.h>
#include <base/Persistent.h>
#include <base/Set.h>

// Raises EListError with msgFmt (one of the list messages in Consts.h) formatted with data, the
// offending index, capacity or count.
[[noreturn]] void ListError(const char* msgFmt, Integer data);
