#pragma once
// Holds one of the private print server's read-back queues (scripts/cups-test-server.sh) for
// the life of the object. Such a queue writes every job to the same file, and ctest runs the
// tests of several programs side by side: only the holder prints there and reads the file.
// The hold is an flock on "<output>.lock", so the X-driving scripts can take it too, and it
// ends with the process however that ends.

#include <QFile>
#include <QString>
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

// The read-back queue, held, its last output removed.
class TReadbackQueue {
public:
    TReadbackQueue()
        : name_(qEnvironmentVariable("RL_CUPS_TEST_READBACK")),
          output_(qEnvironmentVariable("RL_CUPS_TEST_READBACK_OUTPUT")) {
        if (!Available()) return;
        hold_ = std::make_unique<TQueueHold>(output_);
        if (hold_->Held()) QFile::remove(output_);
    }

    // False without the print server (the test skips).
    bool Available() const { return !name_.isEmpty() && !output_.isEmpty(); }
    bool Held() const { return hold_ && hold_->Held(); }
    const QString& Name() const { return name_; }
    // The file the queue writes the job to.
    const QString& Output() const { return output_; }

private:
    QString name_;
    QString output_;
    std::unique_ptr<TQueueHold> hold_;
};
