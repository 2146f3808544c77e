/*
 * Turns a message format and an integer into a thrown EListError.
 */
#include <base/Classes.h>

#include <base/Exceptions.h>
#include <base/Format.h>

void ListError(const char* msgFmt, Integer data) {
    throw EListError(Format(msgFmt, data));
}
