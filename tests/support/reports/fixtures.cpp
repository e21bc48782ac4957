/*
 * Gives the model tests small objects whose effects can be read back afterwards: events, job calls
 * and pages go into lists, and one number of state travels through a cache record. The event, job
 * and page recorders note a call before passing it to the base class, so the lists keep the order
 * of arrival even if the base triggers further calls.
 */
#include "fixtures.h"

#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"

#include <algorithm>

RL_DEFINE_CLASS(TStateCacheable) {}
RL_DEFINE_CLASS(TTestEngine) {}
RL_DEFINE_CLASS(TCacheReport) {}
RL_DEFINE_CLASS(TRecordingDevice) {}
RL_DEFINE_CLASS(TScreenLikeDevice) {}
RL_DEFINE_CLASS(TEventRecorder) {}

TEventRecorder::TEventRecorder(std::initializer_list<int> ids) : TppCommunicator(nullptr) {
    for (int id : ids)
        EventMask().set(static_cast<size_t>(id));
}

void TEventRecorder::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    heard.push_back(eventID);
    inherited::EventNotify(sender, eventID, params);
}

TStateCacheable::TStateCacheable(TComponent* owner, int recordSize) : TppCacheable(owner) {
    SetCacheRecordSize(recordSize);
}

void TStateCacheable::SaveToCache(int aCachePageNo) {
    TppCacheRecord record(CacheRecordSize());
    // A record under four bytes keeps the low byte, so state 300 comes back as 44. A record of
    // size 0 holds no state.
    if (record.Size() >= 4)
        record.SetInteger(0, state);
    else if (record.Size() > 0)
        record.SetByte(0, static_cast<std::uint8_t>(state));
    record.Save(this, aCachePageNo);
}

void TStateCacheable::RestoreFromCache(int aCachePageNo) {
    TppCacheRecord record(CacheRecordSize());
    if (record.Size() >= 4) {
        // Filled with the current state first, so a restore that leaves the record untouched
        // leaves state as it is.
        record.SetInteger(0, state);
        record.Restore(this, aCachePageNo);
        state = record.GetInteger(0);
    } else if (record.Size() > 0) {
        record.SetByte(0, static_cast<std::uint8_t>(state));
        record.Restore(this, aCachePageNo);
        state = record.GetByte(0);
    }
}

void TCacheReport::AddCacheManager(TppCacheManager* manager) {
    managers.push_back(manager);
}

void TCacheReport::RemoveCacheManager(TppCacheManager* manager) {
    // An unknown manager changes nothing, and one added twice is removed in both places.
    managers.erase(std::remove(managers.begin(), managers.end(), manager), managers.end());
}

void TRecordingDevice::StartJob() {
    calls << QStringLiteral("start");
    inherited::StartJob();
}

void TRecordingDevice::EndJob() {
    calls << QStringLiteral("end");
    inherited::EndJob();
}

void TRecordingDevice::CancelJob() {
    calls << QStringLiteral("cancel");
    inherited::CancelJob();
}

void TRecordingDevice::ReceivePage(TppPage* page) {
    calls << QStringLiteral("page %1").arg(page->AbsolutePageNo());
    pages.push_back(page->AbsolutePageNo());
    inherited::ReceivePage(page);
}

bool TRecordingDevice::DrawCommand(TppDrawCommand* command) {
    // Answers true without calling the base class, so the command is just noted.
    calls << QStringLiteral("draw ") + command->ClassName();
    return true;
}

bool TRecordingDevice::RedrawDrawCommand(TppDrawCommand* command) {
    calls << QStringLiteral("redraw ") + command->ClassName();
    return true;
}
