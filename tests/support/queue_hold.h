#pragma once
// The private print server's queues whose jobs a test reads back (scripts/cups-test-server.sh).
// Such a queue writes every job to the same file, and ctest runs the tests of several programs
// side by side: only the holder prints there and reads the file. The hold is an flock on
// "<output>.lock", so the X-driving scripts can take it too, and it ends with the process
// however that ends.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

class TQueueHold {
public:
    explicit TQueueHold(const QString& output) {
        const QByteArray path = QFile::encodeName(output + QStringLiteral(".lock"));
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~TQueueHold() {
        if (fd_ >= 0) ::close(fd_);
    }
    TQueueHold(const TQueueHold&) = delete;
    TQueueHold& operator=(const TQueueHold&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A read-back queue named by two environment variables, held for the object's life, its last
// output removed.
class THeldQueue {
public:
    THeldQueue(const char* nameVariable, const char* outputVariable)
        : name_(qEnvironmentVariable(nameVariable)), output_(qEnvironmentVariable(outputVariable)) {
        if (!Available()) return;
        hold_ = std::make_unique<TQueueHold>(output_);
        if (hold_->Held()) QFile::remove(output_);
    }

    // False without the print server (the test skips).
    bool Available() const {
        return !qEnvironmentVariableIsEmpty("CUPS_SERVER") && !name_.isEmpty() &&
               !output_.isEmpty();
    }
    bool Held() const { return hold_ && hold_->Held(); }
    const QString& Name() const { return name_; }
    // The file the queue writes each job to.
    const QString& Output() const { return output_; }

    // The job the queue wrote, once it is whole (its trailer there; after PostScript an end of
    // transmission may follow), taken out of the file so that the next one starts on an empty
    // file; empty after a minute.
    QByteArray WaitForJob() const {
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            QFile file(output_);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray data = file.readAll();
                if (data.right(16).contains("%%EOF")) {
                    QFile::remove(output_);
                    return data;
                }
            }
            QThread::msleep(100);
        }
        return {};
    }

private:
    QString name_;
    QString output_;
    std::unique_ptr<TQueueHold> hold_;
};

// The queue like the default one that only tests reading a job back print to.
class TReadbackQueue : public THeldQueue {
public:
    TReadbackQueue() : THeldQueue("RL_CUPS_TEST_READBACK", "RL_CUPS_TEST_READBACK_OUTPUT") {}
};
