#pragma once
// The class library's exception hierarchy. Every error the platform and the component raise is
// one of these; the message is what the user sees.

#include <base/Types.h>

#include <exception>

class Exception : public std::exception {
public:
    // An exception with the message the user sees.
    explicit Exception(String message) : FMessage(std::move(message)) {}
    // The message.
    const String& Message() const noexcept { return FMessage; }
    // Replaces the message.
    void SetMessage(String message) { FMessage = std::move(message); }
    // The message, for the standard library.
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

// The silent exception: it ends an operation without an error display.
MK_DECLARE_EXCEPTION(EAbort, Exception);
// An index, count or capacity outside a list.
MK_DECLARE_EXCEPTION(EListError, Exception);
// A value that cannot be converted: a text that is not a number, an assignment between unrelated
// classes.
MK_DECLARE_EXCEPTION(EConvertError, Exception);
// A value outside its range.
MK_DECLARE_EXCEPTION(ERangeError, Exception);
// An operation that is not possible in the object's state.
MK_DECLARE_EXCEPTION(EInvalidOperation, Exception);
// An invalid pointer.
MK_DECLARE_EXCEPTION(EInvalidPointer, Exception);
// Memory that is not there.
MK_DECLARE_EXCEPTION(EOutOfMemory, Exception);
// A system resource that is not there.
MK_DECLARE_EXCEPTION(EOutOfResources, EOutOfMemory);
// A stream that cannot do what was asked.
MK_DECLARE_EXCEPTION(EStreamError, Exception);
// A file stream that cannot do what was asked.
MK_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
// A file that cannot be created.
MK_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
// A file that cannot be opened.
MK_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
// A form file or stream that cannot be read or written.
MK_DECLARE_EXCEPTION(EFilerError, EStreamError);
// A read that fell short or found malformed data.
MK_DECLARE_EXCEPTION(EReadError, EFilerError);
// A write that fell short or could not be saved.
MK_DECLARE_EXCEPTION(EWriteError, EFilerError);
// A form file that names a class the filer does not know.
MK_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
// A form file that is not a valid form.
MK_DECLARE_EXCEPTION(EInvalidImage, EFilerError);
// Text of a form that cannot be parsed.
MK_DECLARE_EXCEPTION(EParserError, Exception);
// A picture file that is not valid.
MK_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
// An operation a picture does not support.
MK_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
// A registry operation that failed.
MK_DECLARE_EXCEPTION(ERegistryException, Exception);
// A print job that failed.
MK_DECLARE_EXCEPTION(EPrinter, Exception);
// A system call that failed, with the system's reason.
MK_DECLARE_EXCEPTION(EOSError, Exception);
