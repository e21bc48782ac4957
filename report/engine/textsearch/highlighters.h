#pragma once
// Highlighters turn one occurrence into something visible on the page on view: for text
// draw commands a separate text command over the matched characters in selection colours.
// The registry gives each draw command class its highlighter; one instance of each
// highlighter class serves every request.

#include "platform/core/object.h"
#include "platform/graphics/colors.h"

#include <QString>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

class TCanvas;
class TFont;
class TppDrawCommand;
class TppDrawText;
class TppTextSearchOccurrence;

class TppTextSearchDrawCommandHighlighter {
public:
    virtual ~TppTextSearchDrawCommandHighlighter() = default;

    bool CaseSensitive = false;
    bool WholeWord = false;
    TColor HighlightColor = clHighlight;
    TColor HighlightTextColor = clHighlightText;
    bool Transparent = false;
    double VerticalScale = 1.0;
    double HorizontalScale = 1.0;

    // A highlight command the caller owns, or nullptr when the command itself was changed.
    virtual TppDrawCommand* CreateHighlight(TppDrawCommand* drawCommand,
                                            TppTextSearchOccurrence* occurrence, TCanvas* canvas,
                                            const QString& searchText);
    virtual void RemoveHighlight(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence,
                                 TCanvas* canvas, const QString& searchText);
};

// Highlights one match in a text draw command that a screen device has drawn.
class TppTextSearchHighlighter : public TppTextSearchDrawCommandHighlighter {
public:
    TppDrawCommand* CreateHighlight(TppDrawCommand* drawCommand,
                                    TppTextSearchOccurrence* occurrence, TCanvas* canvas,
                                    const QString& searchText) override;

protected:
    virtual TppDrawText* CreateHighlightDrawCommand();

private:
    // Finds the next match in rest and moves the consumed count past it; false when none.
    bool ConsumeMatch(QString& rest, int& consumed, const QString& searchText) const;
    void LinePosition(TppTextSearchOccurrence* occurrence, const QString& searchText);
    void MemoPosition(TppTextSearchOccurrence* occurrence, const QString& searchText);
    void SplitAtMatch(int consumed, int length, const QString& text);
    void CalculateSize();
    void ScaleBack();
    int ToMM(double pixels) const;
    void NoMatch() const;

    // Valid during one CreateHighlight.
    QString fullLineText_;
    TppDrawText* text_ = nullptr;
    TCanvas* canvas_ = nullptr;
    QString matched_;
    int topPosition_ = 0;
    int textHeight_ = 0;
    int textWidth_ = 0;
    int leftPosition_ = 0;
};

class TppTextSearchSelectionHighlighter : public TppTextSearchHighlighter {};

// Highlights one match inside a rich text command's own text by recolouring its characters;
// RemoveHighlight puts back the colours the occurrence saved. No separate command is made.
class TppTextSearchRichTextHighlighter : public TppTextSearchDrawCommandHighlighter {
public:
    TColor RichHighlightTextColor = 0xF0FBFF;
    TColor RichHighlightBackgroundColor = 0x6A240A;

    TppDrawCommand* CreateHighlight(TppDrawCommand* drawCommand,
                                    TppTextSearchOccurrence* occurrence, TCanvas* canvas,
                                    const QString& searchText) override;
    void RemoveHighlight(TppDrawCommand* drawCommand, TppTextSearchOccurrence* occurrence,
                         TCanvas* canvas, const QString& searchText) override;

protected:
    // Colours the match in the command's rich text; saves the colours it had when save is
    // set.
    void ApplyRichColours(TppDrawCommand* drawCommand, TColor background, TColor text,
                          const QString& searchText, TppTextSearchOccurrence* occurrence,
                          bool save);
};

class TppTextSearchDrawCommandHighlightRegistry {
public:
    using Factory = std::function<TppTextSearchDrawCommandHighlighter*()>;

    template <class H> static void Register(TClass drawCommandClass) {
        Register(drawCommandClass, typeid(H), [] { return new H(); });
    }
    template <class H> static void UnRegister(TClass drawCommandClass) {
        UnRegister(drawCommandClass, typeid(H));
    }
    static void Register(TClass drawCommandClass, std::type_index highlighter, Factory factory);
    static void UnRegister(TClass drawCommandClass, std::type_index highlighter);
    static bool IsRegistered(TClass drawCommandClass);
    // The shared instance for the command's class; none registered is an error.
    static TppTextSearchDrawCommandHighlighter* GetHighlighter(TppDrawCommand* drawCommand);
    // Frees the instances and the entries.
    static void Clear();
};
