/*
 * Carries an error's text from throw to handler, while the class of the thrown object tells which
 * kind of failure it was. The classes declared by macro add no state to the base, so they differ
 * only in which handlers take them. A handler for a parent also takes its descendants, so it must
 * come after theirs.
 */
#pragma once
// The class library's exception hierarchy. Every error the platform and the component raise is
// one of these; the message is what the user sees.

#include <base/Types.h>

#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(String message) : FMessage(std::move(message)) {}
    const String& Message() const noexcept { return FMessage; }
    void SetMessage(String message) { FMessage = std::move(message); }
    // The pointer leads into FMessage, so it is good only until SetMessage is called or the
    // exception object is destroyed.
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    String FMessage;
};

// Declares an exception class that only narrows its parent.
#define MK_DECLARE_EXCEPTION(Name, Parent)                                                         \
    class Name : public Parent {                                                                   \
    public:                                                                                        \
        using Parent::Parent;                                                                      \
    }

MK_DECLARE_EXCEPTION(EAbort, Exception);
MK_DECLARE_EXCEPTION(EListError, Exception);
MK_DECLARE_EXCEPTION(EConvertError, Exception);
MK_DECLARE_EXCEPTION(ERangeError, Exception);
MK_DECLARE_EXCEPTION(EInvalidOperation, Exception);
MK_DECLARE_EXCEPTION(EInvalidPointer, Exception);
// Not related to std::bad_alloc, so a handler for one does not take the other.
MK_DECLARE_EXCEPTION(EOutOfMemory, Exception);
MK_DECLARE_EXCEPTION(EOutOfResources, EOutOfMemory);
MK_DECLARE_EXCEPTION(EStreamError, Exception);
MK_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
MK_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
MK_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
MK_DECLARE_EXCEPTION(EFilerError, EStreamError);
// A handler for EFileStreamError takes a failed open but not this or EWriteError; EStreamError
// takes them all.
MK_DECLARE_EXCEPTION(EReadError, EFilerError);
MK_DECLARE_EXCEPTION(EWriteError, EFilerError);
MK_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
MK_DECLARE_EXCEPTION(EInvalidImage, EFilerError);
MK_DECLARE_EXCEPTION(EParserError, Exception);
MK_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
MK_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
MK_DECLARE_EXCEPTION(ERegistryException, Exception);
MK_DECLARE_EXCEPTION(EPrinter, Exception);
MK_DECLARE_EXCEPTION(EOSError, Exception);
