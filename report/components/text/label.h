#pragma once
// TppLabel: static text; what it prints is its Caption.

#include "report/components/text/customtext.h"

class TppLabel : public TppCustomText {
    RL_CLASS(TppLabel, TppCustomText)
public:
    explicit TppLabel(TComponent* owner);

    // A caption that still shows the old user name follows a new one.
    void SetUserName(const QString& name) override;
    QString GetDefaultPropHint() override;
};
