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
#include <source_location>
#include <string>

// The error of class TError the action raised, or nothing (with a failure of the test, reported
// at the caller's line) when it raised none or one of another class.
template <typename TError, typename TAction>
std::optional<TError> RaisedBy(TAction&& action,
                               std::source_location where = std::source_location::current()) {
    try {
        action();
    } catch (const TError& error) {
        return error;
    } catch (...) {
        ADD_FAILURE_AT(where.file_name(), where.line()) << "an error of another class was raised";
        return std::nullopt;
    }
    ADD_FAILURE_AT(where.file_name(), where.line()) << "no error was raised";
    return std::nullopt;
}

// Whether the action raised an error of class TError with exactly this message.
template <typename TError, typename TAction>
::testing::AssertionResult Raises(TAction&& action, const std::string& message,
                                  std::source_location where = std::source_location::current()) {
    const std::optional<TError> error = RaisedBy<TError>(action, where);
    if (!error)
        return ::testing::AssertionFailure() << "expected the error \"" << message << "\"";
    if (error->Message() != message)
        return ::testing::AssertionFailure()
               << "the message is \"" << error->Message() << "\", not \"" << message << "\"";
    return ::testing::AssertionSuccess();
}
