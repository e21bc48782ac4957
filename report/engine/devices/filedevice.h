#pragma once
// The bases of the devices that write files. TppStreamDevice writes bytes to an output
// stream; TppFileDevice opens that stream on a named file. The file is written beside its
// target and takes the target's place only when a job ends complete: a cancelled or failed
// job leaves the old file as it was and no half-written one.

#include "report/model/devices/device.h"

#include <QList>
#include <QSet>

class TStream;
class TReplacingFileStream;

class TppStreamDevice : public TppDevice {
    RL_CLASS(TppStreamDevice, TppDevice)
public:
    explicit TppStreamDevice(TComponent* owner);

    TStream* OutputStream() const { return outputStream_; }
    // A stream set before releases the one before.
    virtual void SetOutputStream(TStream* stream);
    // A block, whole: a short write raises EWriteError "Stream write error".
    virtual void WriteBuffer(const void* buffer, qint64 count);

    void StartJob() override;
    void EndJob() override;
    void CancelJob() override;
    void BeforeDestruction() override;

protected:
    virtual TStream* CreateOutputStream() = 0;
    // Releases the stream the device made; what was not committed is dropped.
    virtual void FreeOutputStream() = 0;
    // After a failed write or a cancel: nothing of the job stays.
    virtual void AbortOutput();

private:
    TStream* outputStream_ = nullptr;
    bool releasing_ = false;
};

class TppFileDevice : public TppStreamDevice, public IppFileDevice {
    RL_CLASS(TppFileDevice, TppStreamDevice)
public:
    explicit TppFileDevice(TComponent* owner);

    static QString ClassDeviceName() { return {}; }
    static QString DefaultExt() { return {}; }
    static QString FileFilter() { return {}; }
    static QString Description() { return {}; }

    QString FileName() const { return fileName_; }
    // Ignored while a job runs.
    void SetFileName(const QString& value) override;
    bool CreateFile() const { return createFile_; }
    virtual void SetCreateFile(bool value) { createFile_ = value; }
    // Text for the cancel dialog: the job is starting (no page), or the page is printing.
    virtual void UpdateStatus(TppPage* page);
    void Write(const QByteArray& bytes) { WriteBuffer(bytes.constData(), bytes.size()); }

    void StartJob() override;
    // A job whose request named pages the report does not have writes the pages it has and
    // then raises EPrintError naming the others; with none of them the file is not written.
    void EndJob() override;
    void ReceivePage(TppPage* page) override;

    // IppFileDevice
    QString GetFileName() const override { return fileName_; }

    // The requested pages that the finished report does not have, in the request's order;
    // empty while the report has not ended.
    QList<int> MissingPages() const;

protected:
    // Every requested page came, or the report ended with some of them written, and the job
    // was not cancelled: only then does the file take its target's place (a job that failed
    // half way ends too).
    bool JobComplete() const;
    // With CreateFile, the file written beside FileName; EPrintError (library text 67)
    // when it cannot be made.
    virtual TStream* CreateFileStream();
    TStream* CreateOutputStream() override { return CreateFileStream(); }
    void FreeOutputStream() override;
    // Runs a page's writing; a failure drops the job's output and is raised again.
    template <class F> void Writing(F&& write) {
        try {
            write();
        } catch (...) {
            AbortOutput();
            throw;
        }
    }

private:
    // The error for a request with pages the report lacks; nothing when there are none.
    void RaiseMissingPages() const;

    QString fileName_;
    bool createFile_ = true;
    TReplacingFileStream* fileStream_ = nullptr;
    // The requested pages written in this job.
    QSet<int> written_;
};
