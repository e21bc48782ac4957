/*
 * Checks the up-down control that is attached to an edit, and the helper that sets a design page's
 * flag. Most tests build their controls on a fresh form from the fixture, let CreateForEdit place
 * the up-down, and compare its owner, container and bounds with those of the edit. The drawing
 * test renders the control into an image and reads single pixels, with a plain TUpDown as the
 * counterpart. The page test needs no form: a page subclass records its flag whenever it is
 * refreshed.
 */
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "report/ui/designpage.h"
#include "report/ui/updown.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

class TTestDesignPage : public TppCustomDesignPage {
    RL_CLASS(TTestDesignPage, TppCustomDesignPage)
public:
    explicit TTestDesignPage(TComponent* owner) : TppCustomDesignPage(owner) {}
    // Stores the flag as it stands during the refresh, so a refresh that came before the change
    // would show up as the old value.
    void Refresh() override { seen.push_back(PageFlag()); }
    std::vector<bool> seen;
};

RL_DEFINE_CLASS(TTestDesignPage) {}

namespace {

struct UpDownFixture : ::testing::Test {
    // The form has no owner, so the fixture frees it, and the controls it owns go with it.
    void TearDown() override { form->Free(); }
    TForm* form = NewObject<TForm>(nullptr);
};

using PpUpDown = UpDownFixture;

TEST_F(PpUpDown, StartsWithMinusOneHundredAsMinimum) {
    auto* upDown = NewObject<TppUpDown>(form);
    EXPECT_EQ(upDown->Min(), -100);
    EXPECT_EQ(upDown->Max(), 100);
    upDown->SetPosition(-150);
    EXPECT_EQ(upDown->Position(), -100);
    ASSERT_NE(upDown->Canvas(), nullptr);
}

TEST_F(PpUpDown, CreateForEditTakesOwnerAndParentAndSitsInsideTheRightEdge) {
    auto* panel = NewObject<TWinControl>(form);
    struct Case {
        int left, top, width, height;
    };
    // The last case is the edge: an edit 4 high leaves 4 - 4 = 0 for the up-down. The second gives
    // top 32 and height 20.
    for (const Case& c : std::vector<Case>{{0, 0, 121, 21}, {10, 30, 60, 24}, {-5, 7, 17, 4}}) {
        auto* edit = NewObject<TEdit>(form);
        edit->SetParent(panel);
        edit->SetBounds(c.left, c.top, c.width, c.height);
        TppUpDown* upDown = TppUpDown::CreateForEdit(edit);
        EXPECT_EQ(upDown->Owner(), form);
        EXPECT_EQ(upDown->Parent(), panel);
        EXPECT_EQ(upDown->Edit(), edit);
        const int ownWidth = upDown->Width();
        EXPECT_EQ(upDown->Left(), c.left + c.width - ownWidth - 2) << c.width;
        EXPECT_EQ(upDown->Top(), c.top + 2);
        EXPECT_EQ(upDown->Height(), std::max(c.height - 4, 0));
        EXPECT_EQ(upDown->Width(), ownWidth);
    }
}

TEST_F(PpUpDown, AnEditOnAFormGivesTheFormAsContainer) {
    auto* edit = NewObject<TEdit>(form);
    edit->SetParentForm(form);
    TppUpDown* upDown = TppUpDown::CreateForEdit(edit);
    EXPECT_EQ(upDown->ParentForm(), form);
    EXPECT_EQ(upDown->Widget()->parentWidget(), form->Widget());
    // The up-down belongs to the form and outlives its edit, so it must drop the pointer when the
    // edit goes.
    edit->Free();
    EXPECT_EQ(upDown->Edit(), nullptr);
}

bool IsBlack(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == QColor(Qt::black);
}

TEST_F(PpUpDown, DrawsTwoSmallBlackArrowsOverThePlatformsPainting) {
    auto* edit = NewObject<TEdit>(form);
    edit->SetParentForm(form);
    edit->SetBounds(0, 0, 80, 28);
    TppUpDown* upDown = TppUpDown::CreateForEdit(edit);
    QWidget* w = upDown->Widget();
    const int width = upDown->Width(), height = upDown->Height();
    // The edit is 28 high, less 2 at the top and bottom. The rows probed below rely on this
    // height.
    ASSERT_EQ(height, 24);
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    w->render(&image);
    const int middle = width / 2;
    for (int line = 0; line < 3; ++line) {
        const int top = 2 + line, bottom = height - 3 - line;
        for (int x = middle - line; x <= middle + line; ++x) {
            EXPECT_TRUE(IsBlack(image, x, top)) << "upper line " << line << " x " << x;
            EXPECT_TRUE(IsBlack(image, x, bottom)) << "lower line " << line << " x " << x;
        }
    }
    // The platform's own painting leaves those pixels alone.
    auto* plain = NewObject<TUpDown>(form);
    plain->SetParentForm(form);
    plain->SetBounds(0, 0, width, height);
    QImage platform(width, height, QImage::Format_ARGB32);
    platform.fill(Qt::white);
    plain->Widget()->render(&platform);
    EXPECT_FALSE(IsBlack(platform, middle, 2) && IsBlack(platform, middle - 2, 4) &&
                 IsBlack(platform, middle + 2, height - 5));
    // The tips are single pixels.
    EXPECT_FALSE(IsBlack(image, middle - 1, 2));
    EXPECT_FALSE(IsBlack(image, middle + 1, 2));
    EXPECT_FALSE(IsBlack(image, middle - 1, height - 3));
    EXPECT_FALSE(IsBlack(image, middle + 1, height - 3));
}

TEST(DesignPageFlag, SetsTheStateThenRefreshesThePage) {
    auto* page = NewObject<TTestDesignPage>(nullptr);
    EXPECT_FALSE(page->PageFlag());
    ppSetDesignPageFlag(page, true);
    // Setting the same value again must still refresh, hence two true entries in seen.
    ppSetDesignPageFlag(page, true);
    ppSetDesignPageFlag(page, false);
    EXPECT_EQ(page->seen, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(page->PageFlag());
    // A null page must be accepted; there is nothing to compare, the call just has to return.
    ppSetDesignPageFlag(nullptr, true);
    page->Free();
}

} // namespace
