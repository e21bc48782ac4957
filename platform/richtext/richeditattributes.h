#pragma once
// The character and paragraph formats of a rich edit's selection, as the platform's
// rich edit exposes them: sizes in points, indents in points.

#include "platform/core/alignment.h"
#include "platform/core/persistent.h"
#include "platform/graphics/graphics.h"

#include <functional>

class TCustomRichEdit;
class QTextCharFormat;

enum TAttributeType {
    atSelected,
    atDefaultText
};

class TTextAttributes : public TPersistent {
    RL_CLASS(TTextAttributes, TPersistent)
public:
    TTextAttributes(TCustomRichEdit* edit, TAttributeType type);

    // From a font or other attributes.
    void Assign(TPersistent* source) override;

    TFontCharset Charset() const;
    void SetCharset(TFontCharset value);
    // clWindowText for text in the automatic colour; setting it (or clDefault) makes the
    // colour automatic again.
    TColor Color() const;
    void SetColor(TColor value);
    QString Name() const;
    void SetName(const QString& value);
    int Size() const;
    void SetSize(int value);
    // Pixels of the screen (positive); setting it sets the size.
    int Height() const;
    void SetHeight(int value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles value);

protected:
    // Into a font.
    void AssignTo(TPersistent* dest) override;

private:
    QTextCharFormat Format() const;
    void Apply(const std::function<void(QTextCharFormat&)>& edit);

    TCustomRichEdit* edit_;
    TAttributeType type_;
};

enum TNumberingStyle {
    nsNone,
    nsBullet
};
RL_ENUM_TYPE(TNumberingStyle, "nsNone", "nsBullet");

class TParaAttributes : public TPersistent {
    RL_CLASS(TParaAttributes, TPersistent)
public:
    explicit TParaAttributes(TCustomRichEdit* edit);

    void Assign(TPersistent* source) override;

    TAlignment Alignment() const;
    void SetAlignment(TAlignment value);
    // Points: the first line's indent from the left edge; the other lines' indent
    // relative to the first line's; the indent from the right edge.
    int FirstIndent() const;
    void SetFirstIndent(int value);
    int LeftIndent() const;
    void SetLeftIndent(int value);
    int RightIndent() const;
    void SetRightIndent(int value);
    TNumberingStyle Numbering() const;
    void SetNumbering(TNumberingStyle value);
    // Tab stops in points from the left edge.
    int TabCount() const;
    int Tab(int index) const;
    void SetTab(int index, int value);

private:
    TCustomRichEdit* edit_;
};
