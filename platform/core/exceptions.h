/*
 * Defines exceptions that carry a message and a class name and can be copied and thrown again
 * under their real type. Exception holds the shared behaviour, and RL_DECLARE_EXCEPTION derives
 * the other classes, overriding what depends on the type. To carry a caught exception to another
 * thread, Clone it there and call Rethrow on the copy later; the caller owns the object that Clone
 * returns.
 */
#pragma once
// The platform's exception classes. Every failure of the system is one of these.

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(const QString& message = {});
    ~Exception() override;
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;

    const QString& Message() const { return message_; }
    void SetMessage(const QString& message);
    // The pointer leads into utf8_, so it holds only until the message is set again or the
    // exception is destroyed.
    const char* what() const noexcept override { return utf8_.constData(); }
    // Exact class name as the platform reports it ("EConvertError").
    virtual const char* ClassName() const { return "Exception"; }
    // Copies the exception with its dynamic type, for carrying it across threads.
    virtual Exception* Clone() const { return new Exception(*this); }
    // A throw expression copies the static type, so a derived class without its own override would
    // be thrown as its base.
    [[noreturn]] virtual void Rethrow() const { throw *this; }

private:
    QString message_;
    // Converted ahead of time, because what() returns a bare pointer and needs storage that
    // outlives the call.
    QByteArray utf8_;
};

// Supplies the three overrides that must name the exact class, and inherits the base's
// constructors. The closing semicolon is left to the place of use.
#define RL_DECLARE_EXCEPTION(Name, Base)                                                           \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        const char* ClassName() const override { return #Name; }                                   \
        Exception* Clone() const override { return new Name(*this); }                              \
        [[noreturn]] void Rethrow() const override { throw *this; }                                \
    }

// The silent exception: ends an operation without an error box.
RL_DECLARE_EXCEPTION(EAbort, Exception);
RL_DECLARE_EXCEPTION(EConvertError, Exception);
RL_DECLARE_EXCEPTION(EVariantError, Exception);
RL_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);
RL_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError);
RL_DECLARE_EXCEPTION(EMathError, Exception);
RL_DECLARE_EXCEPTION(EZeroDivide, EMathError);
RL_DECLARE_EXCEPTION(EOverflow, EMathError);
RL_DECLARE_EXCEPTION(EInvalidOp, EMathError);
// Not derived from EMathError, so a handler for that class does not catch EDivByZero or
// EIntOverflow.
RL_DECLARE_EXCEPTION(EIntError, Exception);
RL_DECLARE_EXCEPTION(EDivByZero, EIntError);
RL_DECLARE_EXCEPTION(ERangeError, EIntError);
RL_DECLARE_EXCEPTION(EIntOverflow, EIntError);
RL_DECLARE_EXCEPTION(EInvalidCast, Exception);
RL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
RL_DECLARE_EXCEPTION(EInvalidPointer, Exception);
RL_DECLARE_EXCEPTION(EOutOfMemory, Exception);
RL_DECLARE_EXCEPTION(EAssertionFailed, Exception);
RL_DECLARE_EXCEPTION(ENotSupportedException, Exception);
RL_DECLARE_EXCEPTION(EOSError, Exception);
RL_DECLARE_EXCEPTION(EInOutError, Exception);

RL_DECLARE_EXCEPTION(EListError, Exception);
RL_DECLARE_EXCEPTION(EStringListError, Exception);
RL_DECLARE_EXCEPTION(EComponentError, Exception);
RL_DECLARE_EXCEPTION(EPropertyError, Exception);
RL_DECLARE_EXCEPTION(EPropertyConvertError, Exception);

RL_DECLARE_EXCEPTION(EStreamError, Exception);
RL_DECLARE_EXCEPTION(EFCreateError, EStreamError);
RL_DECLARE_EXCEPTION(EFOpenError, EStreamError);
RL_DECLARE_EXCEPTION(EFilerError, EStreamError);
// Handlers for EFilerError and for EStreamError both catch this one.
RL_DECLARE_EXCEPTION(EReadError, EFilerError);
RL_DECLARE_EXCEPTION(EWriteError, EFilerError);
RL_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
RL_DECLARE_EXCEPTION(EMethodNotFound, EFilerError);
RL_DECLARE_EXCEPTION(EInvalidImage, EFilerError);
RL_DECLARE_EXCEPTION(EParserError, Exception);
RL_DECLARE_EXCEPTION(EResNotFound, Exception);

// Raises EAbort.
[[noreturn]] void Abort();
