#pragma once
// The outline participant interface: reports, sub-reports and groups offer it, so the
// outline and the outline settings reach them without knowing their classes.

#include "platform/core/object.h"

class TList;
class TppOutlineSettings;

class IppOutlineParticipant {
public:
    // Participants and bands below this one; the participant keeps the list.
    virtual TList* GetOutlineChildren() = 0;
    virtual TObject* GetOutlineParent() = 0;
    virtual TClass GetNodeCreatorClass() = 0;
    virtual TppOutlineSettings* GetOutlineSettings() = 0;
    // The outline settings changed: the participant resets what depends on them.
    virtual void OutlineSettingsChanged() = 0;

protected:
    ~IppOutlineParticipant() = default;
};
