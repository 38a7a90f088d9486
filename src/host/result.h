#pragma once
// The one answer of every host operation that can fail: a value, or an Error that says why.
// The host layer's files and folders used to answer in four shapes (a bool with an error()
// beside it, an empty string or a reason, an out-parameter, a negative number); a caller now
// reads every one the same way:
//
//   const Result<std::string> folder = enter_user_folder();
//   if (!folder) report(folder.error().text());
//
// and hands one on with NIXOR_TRY (below).
//
// Result<void> is the answer of an operation that gives nothing back but can fail.
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "kit/status.h"

namespace nixor {

// Why a host operation failed: the text a user is shown ("No space left on device", the
// system's own words where the system gave them), and, for the host operations that stand in
// for a kit operation (the title file's load), the kit's status, which the program stores in
// its result word. Errors of the host's own files and folders have no kit status.
class Error {
 public:
  explicit Error(std::string text) : text_(std::move(text)) {}
  // A kit status, with its text from kit_status_text().
  explicit Error(Status status);

  const std::string& text() const { return text_; }
  std::optional<Status> kit_status() const { return status_; }

 private:
  std::string text_;
  std::optional<Status> status_;
};

// The text of a kit status for a person: the loader's failures by their cause, any other as
// "kit status N".
std::string kit_status_text(Status status);

template <class T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; only when ok().
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }
  // The reason; only when !ok().
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

}  // namespace nixor

// Ends the calling function with the Error of `expr`, a Result, when it has one (SerenityOS's
// TRY, for results whose value the caller does not need):
//   NIXOR_TRY(file.write_line(line));
#define NIXOR_TRY(expr)                                       \
  do {                                                        \
    if (auto nixor_try_result = (expr); !nixor_try_result) {  \
      return nixor_try_result.error();                        \
    }                                                         \
  } while (0)
