#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace kavo {

// The outcome of asynchronous work: its value, or the exception it threw.
// The exception keeps its type (VoiceError, HttpError, DecodingError,
// std::system_error…), so callers can tell the system's own failures from
// the platform's, and show errorDescription() either way.
template <class T> class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}

    static Result failure(std::exception_ptr error) { return Result(std::move(error)); }

    // Runs `work` and keeps what it returns or throws.
    template <class F> static Result capture(F&& work) {
        try {
            return Result(std::forward<F>(work)());
        } catch (...) {
            return failure(std::current_exception());
        }
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; rethrows the error when there is none.
    const T& value() const& {
        rethrowIfFailed();
        return std::get<0>(state_);
    }
    T& value() & {
        rethrowIfFailed();
        return std::get<0>(state_);
    }
    T&& value() && {
        rethrowIfFailed();
        return std::get<0>(std::move(state_));
    }

    // Null when the work succeeded.
    std::exception_ptr error() const { return ok() ? nullptr : std::get<1>(state_); }
    // The error's description (what()); empty when the work succeeded.
    std::string errorDescription() const;
    // The error as `E` when it is one (a VoiceError, an HttpError…), else null.
    template <class E> const E* errorAs() const;

private:
    explicit Result(std::exception_ptr error) : state_(std::in_place_index<1>, std::move(error)) {}
    void rethrowIfFailed() const {
        if (!ok()) std::rethrow_exception(std::get<1>(state_));
    }

    std::variant<T, std::exception_ptr> state_;
};

// Work that yields nothing but success or an error.
template <> class Result<void> {
public:
    Result() = default;

    static Result failure(std::exception_ptr error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    template <class F> static Result capture(F&& work) {
        try {
            std::forward<F>(work)();
            return Result();
        } catch (...) {
            return failure(std::current_exception());
        }
    }

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    void value() const {
        if (error_) std::rethrow_exception(error_);
    }
    std::exception_ptr error() const { return error_; }
    std::string errorDescription() const;
    template <class E> const E* errorAs() const;

private:
    std::exception_ptr error_;
};

// Called once, on the main thread, with the outcome.
template <class T> using Completion = std::function<void(Result<T>)>;

// The description the user sees for a failure: a VoiceError's Danish text,
// a platform error's own description. Empty for no error.
inline std::string describeError(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "ukendt fejl";
    }
}

namespace result_detail {

template <class E> const E* as(const std::exception_ptr& error) {
    if (!error) return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const E& e) {
        // The exception object lives as long as the exception_ptr holding it.
        return &e;
    } catch (...) {
        return nullptr;
    }
}
} // namespace result_detail

template <class T> std::string Result<T>::errorDescription() const {
    return describeError(error());
}
inline std::string Result<void>::errorDescription() const { return describeError(error_); }

template <class T> template <class E> const E* Result<T>::errorAs() const {
    return result_detail::as<E>(error());
}
template <class E> const E* Result<void>::errorAs() const { return result_detail::as<E>(error_); }

} // namespace kavo
