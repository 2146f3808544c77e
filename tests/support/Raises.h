#pragma once
// The check that an action raises an error of a given class, with its message.
//
//   EXPECT_TRUE(Raises<EListError>([&] { list.Last(); }, "List index out of bounds (-1)"));
//
// An action that raises nothing, raises an error of another class or gives another message
// fails the check and says which. A test that looks at more than the message takes the error
// itself from RaisedBy.

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The error of class TError the action raised, or nothing (with a failure of the test) when it
// raised none or one of another class.
template <typename TError, typename TAction> std::optional<TError> RaisedBy(TAction&& action) {
    try {
        action();
    } catch (const TError& error) {
        return error;
    } catch (...) {
        ADD_FAILURE() << "an error of another class was raised";
        return std::nullopt;
    }
    ADD_FAILURE() << "no error was raised";
    return std::nullopt;
}

// Whether the action raised an error of class TError with exactly this message.
template <typename TError, typename TAction>
::testing::AssertionResult Raises(TAction&& action, const std::string& message) {
    const std::optional<TError> error = RaisedBy<TError>(action);
    if (!error)
        return ::testing::AssertionFailure() << "expected the error \"" << message << "\"";
    if (error->Message() != message)
        return ::testing::AssertionFailure()
               << "the message is \"" << error->Message() << "\", not \"" << message << "\"";
    return ::testing::AssertionSuccess();
}
