#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace lf {

// Errors travel as values: an operation that can fail returns either its value
// or a message for the user (which names the file and the reason).
template <typename T> class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    static Result failure(QString message) { return Result(std::move(message), 0); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }
    const QString &error() const { return m_error; }

private:
    Result(QString message, int) : m_error(std::move(message)) {}
    std::optional<T> m_value;
    QString m_error;
};

// The outcome of an operation without a value: empty when it succeeded,
// otherwise the message for the user.
class Status {
public:
    Status() = default;
    static Status failure(QString message) { return Status(std::move(message)); }
    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    QString error() const { return m_error.value_or(QString()); }

private:
    explicit Status(QString message) : m_error(std::move(message)) {}
    std::optional<QString> m_error;
};

} // namespace lf
