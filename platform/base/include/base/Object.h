#pragma once
// The root of the class library's object hierarchy. Objects are reference objects: they live on
// the heap, are passed by pointer and are never copied, so that a copy cannot slice off a derived
// part or duplicate an owned resource. Persistent objects copy their state with Assign instead.

#include <base/Types.h>

#include <functional>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The name of the object's class without any namespace, e.g. "TMemoryStream". Classes need
    // not override it; it is taken from the run-time type.
    virtual String ClassName() const;
};

// The event type of plain notifications: "something happened to Sender".
using TNotifyEvent = std::function<void(TObject* Sender)>;
