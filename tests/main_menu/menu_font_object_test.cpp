/*
 * Tests the menu's text labels, whose characters fly in from the left edge and out to the right,
 * one after the other. The first group drives a label's states and texts without a window, with
 * advance as the clock. The next two check the plain functions that give a character its time
 * window and its x position. The last loads the game harness and looks at real positions and
 * pictures, their reuse included.
 */
#include <gtest/gtest.h>

#include <set>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/context.hpp"
#include "harness/game_harness.hpp"
#include "main_menu/menu_font_object.hpp"
#include "base/res.hpp"

namespace {

using Positions = std::vector<std::optional<int>>;

void advance(MenuFontObject& label, int delta_t) {
    Context context;
    context.delta_t = delta_t;
    label.update(context);
}

// Labels built without a window, for their states and texts.
class MenuLabel : public testing::Test {
protected:
    void SetUp() override { res::set_root(GameHarness::default_resource_root()); }
};

// BLEND_OUT_WAITING is no state of the label itself: it is MenuFontState::BLEND_OUT with a text
// stored in new_text, which changes the answer to all four operations.
enum class Start { INVISIBLE, BLEND_IN, VISIBLE, BLEND_OUT, BLEND_OUT_WAITING };
enum class Operation { BLEND_IN, BLEND_OUT, RENEW_TEXT, UPDATE_PAST_THE_BLEND };

// One start and one operation, followed by what the label must hold afterwards. An animation_t of
// 100 means the running blend went on untouched; 0 means it was restarted, has ended or never ran.
struct StateCase {
    Start start;
    Operation operation;
    MenuFontState state;
    std::string text;
    std::optional<std::string> new_text;
    double animation_t;
};

// A label with text "OLD" in the given state; a running blend is 100 ms old,
// and in BLEND_OUT_WAITING the text "NEXT" waits to fly in.
std::unique_ptr<MenuFontObject> label_in(Start start) {
    // The third argument makes the label visible from the start. The waiting case needs that,
    // because renew_text on an invisible label swaps the text at once and starts no blend.
    auto made = std::make_unique<MenuFontObject>("OLD", std::pair{160, 150},
                                                 start == Start::VISIBLE || start == Start::BLEND_OUT_WAITING);
    MenuFontObject& label = *made;
    switch (start) {
        case Start::INVISIBLE:
        case Start::VISIBLE: break;
        case Start::BLEND_IN: label.blend_in(); break;
        case Start::BLEND_OUT: label.blend_out(); break;
        case Start::BLEND_OUT_WAITING: label.renew_text("NEXT"); break;
    }
    if (label.state != MenuFontState::VISIBLE && label.state != MenuFontState::INVISIBLE) advance(label, 100);
    return made;
}

void apply(MenuFontObject& label, Operation operation) {
    switch (operation) {
        case Operation::BLEND_IN: label.blend_in(); break;
        case Operation::BLEND_OUT: label.blend_out(); break;
        case Operation::RENEW_TEXT: label.renew_text("NEW"); break;
        // 401 more ms take a 100 ms old blend past its 500 ms; at rest 501 ms pass.
        case Operation::UPDATE_PAST_THE_BLEND: advance(label, label.animation_t > 0 ? 401 : 501); break;
    }
}

TEST_F(MenuLabel, EveryStateAnswersEveryOperation) {
    using S = MenuFontState;
    using O = Operation;
    // All 5 starts meet all 4 operations in enum order, so case 14 is start 14 / 4 = 3 (BLEND_OUT)
    // with operation 14 % 4 = 2 (RENEW_TEXT). blend_in and blend_out restart the time even when
    // the same blend is running, and make a waiting text the current one. renew_text starts a
    // blend only on a visible label; otherwise state and time stay as they are.
    const std::vector<StateCase> cases{
        {Start::INVISIBLE, O::BLEND_IN, S::BLEND_IN, "OLD", std::nullopt, 0},
        {Start::INVISIBLE, O::BLEND_OUT, S::BLEND_OUT, "OLD", std::nullopt, 0},
        {Start::INVISIBLE, O::RENEW_TEXT, S::INVISIBLE, "NEW", std::nullopt, 0},
        {Start::INVISIBLE, O::UPDATE_PAST_THE_BLEND, S::INVISIBLE, "OLD", std::nullopt, 0},
        {Start::BLEND_IN, O::BLEND_IN, S::BLEND_IN, "OLD", std::nullopt, 0},
        {Start::BLEND_IN, O::BLEND_OUT, S::BLEND_OUT, "OLD", std::nullopt, 0},
        {Start::BLEND_IN, O::RENEW_TEXT, S::BLEND_IN, "NEW", std::nullopt, 100},
        {Start::BLEND_IN, O::UPDATE_PAST_THE_BLEND, S::VISIBLE, "OLD", std::nullopt, 0},
        {Start::VISIBLE, O::BLEND_IN, S::BLEND_IN, "OLD", std::nullopt, 0},
        {Start::VISIBLE, O::BLEND_OUT, S::BLEND_OUT, "OLD", std::nullopt, 0},
        {Start::VISIBLE, O::RENEW_TEXT, S::BLEND_OUT, "OLD", "NEW", 0},
        {Start::VISIBLE, O::UPDATE_PAST_THE_BLEND, S::VISIBLE, "OLD", std::nullopt, 0},
        {Start::BLEND_OUT, O::BLEND_IN, S::BLEND_IN, "OLD", std::nullopt, 0},
        {Start::BLEND_OUT, O::BLEND_OUT, S::BLEND_OUT, "OLD", std::nullopt, 0},
        {Start::BLEND_OUT, O::RENEW_TEXT, S::BLEND_OUT, "NEW", std::nullopt, 100},
        {Start::BLEND_OUT, O::UPDATE_PAST_THE_BLEND, S::INVISIBLE, "OLD", std::nullopt, 0},
        {Start::BLEND_OUT_WAITING, O::BLEND_IN, S::BLEND_IN, "NEXT", std::nullopt, 0},
        {Start::BLEND_OUT_WAITING, O::BLEND_OUT, S::BLEND_OUT, "NEXT", std::nullopt, 0},
        {Start::BLEND_OUT_WAITING, O::RENEW_TEXT, S::BLEND_OUT, "NEW", "NEW", 100},
        {Start::BLEND_OUT_WAITING, O::UPDATE_PAST_THE_BLEND, S::BLEND_IN, "NEXT", std::nullopt, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const StateCase& c = cases[i];
        const auto made = label_in(c.start);
        MenuFontObject& label = *made;
        apply(label, c.operation);
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(label.state, c.state);
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.new_text, c.new_text);
        EXPECT_DOUBLE_EQ(label.animation_t, c.animation_t);
    }
}

TEST_F(MenuLabel, ABlendEndsOnlyWhenItsTimeExceedsTheAnimationLength) {
    MenuFontObject label("EASY", {160, 150});
    label.blend_in();
    advance(label, 250);
    // 500 ms in total is still inside the blend, since its time has to be greater than the length;
    // the next millisecond ends it and sets the time back to 0.
    advance(label, 250);
    EXPECT_EQ(label.state, MenuFontState::BLEND_IN);
    advance(label, 1);
    EXPECT_EQ(label.state, MenuFontState::VISIBLE);
    EXPECT_EQ(label.animation_t, 0);
}

TEST_F(MenuLabel, RenewedTextFliesOutThenTheNewOneFliesIn) {
    MenuFontObject label("SOUND ON", {160, 330}, true);
    label.renew_text("SOUND OFF");
    // One long update ends the blend out, swaps in the waiting text and starts the blend in at 0.
    // The surplus millisecond is dropped, so the way in needs 501 ms of its own.
    advance(label, 501);
    EXPECT_EQ(label.state, MenuFontState::BLEND_IN);
    EXPECT_EQ(label.text, "SOUND OFF");
    advance(label, 501);
    EXPECT_EQ(label.state, MenuFontState::VISIBLE);
    EXPECT_EQ(label.text, "SOUND OFF");
}

TEST_F(MenuLabel, RenewingTwiceDuringOneBlendOutEndsWithTheSecondText) {
    MenuFontObject label("SOUND ON", {160, 330}, true);
    label.renew_text("SOUND OFF");
    advance(label, 200);
    label.renew_text("SOUND ON");
    // 70 frames are 1120 ms, enough for both blends: from 200 ms the way out ends after 19 frames
    // (504 ms), and the way in takes 32 more (512 ms).
    for (int frame = 0; frame < 70; ++frame) advance(label, 16);
    EXPECT_EQ(label.state, MenuFontState::VISIBLE);
    EXPECT_EQ(label.text, "SOUND ON");
    EXPECT_EQ(label.new_text, std::nullopt);
}

TEST_F(MenuLabel, BlendOutAfterRenewingHidesTheLabelWithTheNewText) {
    MenuFontObject label("EASY", {160, 150}, true);
    label.renew_text("EXIT");
    advance(label, 100);
    // Cancels the waiting: the new text becomes current at once and the blend starts again at 0,
    // so its end leaves the label hidden instead of flying EXIT in.
    label.blend_out();
    advance(label, 501);
    EXPECT_EQ(label.state, MenuFontState::INVISIBLE);
    label.blend_in();
    EXPECT_EQ(label.text, "EXIT");
}

// The rhythm of a label is fixed by its first text.
TEST_F(MenuLabel, TimingComesFromTheTextGivenAtConstruction) {
    MenuFontObject four("EASY", {160, 150});
    // The share of each character is 500 / 4 = 125 ms; the delay is 0.7 of that and the period 125
    // / 0.7. For eight characters the share is 62.5 ms, and renewing to nine leaves both values as
    // they were.
    EXPECT_DOUBLE_EQ(four.glyph_delay, 87.5);
    EXPECT_NEAR(four.glyph_period, 178.57, 0.01);
    MenuFontObject eight("SOUND ON", {160, 330}, true);
    eight.renew_text("SOUND OFF");
    EXPECT_NEAR(eight.glyph_delay, 43.75, 1e-9);
    EXPECT_NEAR(eight.glyph_period, 89.29, 0.01);
}

// The moment the first character (the one that moves last) flies, for the
// menu's label lengths: 350 + (500 / 0.7 - 350) / n ms is where it stops.
TEST(GlyphWindow, FirstCharacterMovesLastWithinTheBlend) {
    struct Case {
        int construction_length;
        int shown_length;
        double start;
        double end;
    };
    // A character starts one delay later for each character to its right: with 4 shown, the first
    // waits 3 * 87.5 = 262.5 ms and stops 178.57 ms later. The third case shows 9 characters at
    // the rhythm of 8, as SOUND OFF does after SOUND ON, so the first waits 8 * 43.75 = 350 ms.
    for (const Case& c : {Case{4, 4, 262.5, 441.07}, Case{8, 8, 306.25, 395.54}, Case{8, 9, 350.0, 439.29}}) {
        const double delay = 500.0 / c.construction_length * 0.7;
        const double period = 500.0 / c.construction_length * 1.4285714285714286;
        const GlyphWindow first = glyph_window(0, c.shown_length, delay, period);
        EXPECT_NEAR(first.start, c.start, 0.01);
        EXPECT_NEAR(first.end, c.end, 0.01);
        if (c.construction_length == c.shown_length) {
            EXPECT_NEAR(first.end, 350 + (500 / 0.7 - 350) / c.construction_length, 0.01);
        }
        const GlyphWindow last = glyph_window(c.shown_length - 1, c.shown_length, delay, period);
        EXPECT_EQ(last.start, 0);
    }
}

TEST(GlyphX, PlacesACharacterByStateAndTime) {
    using S = MenuFontState;
    const GlyphWindow window{100, 200};
    // The half pixel shows where fractions are cut: on the way out the distance is truncated
    // before the rest position is added, and then the sum again. At 150 ms that gives 300.5 + 124
    // = 424.5, so 424; cutting only once would give 425.
    const double rest = 300.5;
    const int width = 800;
    struct Case {
        S state;
        double t;
        std::optional<int> x;
    };
    // Before its window a character is unseen if it will fly in and at rest if it will fly out. At
    // 200, the end of the window, the first stands at rest and the second is gone.
    const std::vector<Case> cases{
        {S::INVISIBLE, 0, std::nullopt},   {S::VISIBLE, 0, 300},    {S::VISIBLE, 150, 300},
        {S::BLEND_IN, 99, std::nullopt},   {S::BLEND_IN, 100, 0},   {S::BLEND_IN, 150, 75},  // int(300.5 * 0.25)
        {S::BLEND_IN, 200, 300},           {S::BLEND_OUT, 99, 300}, {S::BLEND_OUT, 100, 300},
        {S::BLEND_OUT, 150, 424},  // 300.5 + int(499.5 * 0.25), truncated
        {S::BLEND_OUT, 199, 789},  // 300.5 + int(499.5 * 0.9801)
        {S::BLEND_OUT, 200, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph_x(c.state, c.t, window, rest, width), c.x)
            << "state " << static_cast<int>(c.state) << " at " << c.t;
    }
}

// Labels in the real start-up window (800 x 450, 50-pixel tiles).
class MenuLabelInWindow : public testing::Test {
protected:
    void SetUp() override { harness.load(); }

    // Where each character of the label's text stands at rest.
    std::vector<double> rest_positions(const MenuFontObject& label) const {
        const Font font(res::FONT_DIR + "Game_font.ttf", Sprite::tile_size);
        std::vector<double> rest;
        for (std::size_t i = 0; i < label.text.size(); ++i) {
            // Measures the whole text before the character instead of adding up single widths, and
            // keeps the fractions, which the tests cut off themselves.
            rest.push_back(label.pos.first * Sprite::scaling +
                           (i == 0 ? 0 : font.measure(label.text.substr(0, i)).first));
        }
        return rest;
    }

    GameHarness harness;
};

TEST_F(MenuLabelInWindow, VisibleLabelStandsAtItsPlaceAcrossTheWindow) {
    MenuFontObject label("EASY", {160, 150}, true);
    ASSERT_TRUE(label.rect().has_value());
    EXPECT_EQ(*label.rect(), (Rect{0, 150, 800, MenuFontObject::_HEIGHT}));
    EXPECT_GT(MenuFontObject::_HEIGHT, 0);
    const std::vector<double> rest = rest_positions(label);
    EXPECT_EQ(label.glyph_positions(),
              (Positions{160, static_cast<int>(rest[1]), static_cast<int>(rest[2]), static_cast<int>(rest[3])}));
    EXPECT_LT(rest[1], rest[2]);
}

TEST_F(MenuLabelInWindow, FlyInStartsWithTheLastCharacterAtTheLeftEdge) {
    MenuFontObject label("EASY", {160, 150});
    label.blend_in();
    EXPECT_EQ(label.glyph_positions(), (Positions{std::nullopt, std::nullopt, std::nullopt, 0}));
    // Only the "Y" is drawn: nothing lies right of its glyph.
    const Picture picture = label.image();
    const Picture y_glyph = Font(res::FONT_DIR + "Game_font.ttf", Sprite::tile_size).render("Y", {255, 255, 255, 255});
    // Guards against an empty picture, which would pass the pixel loop without a single check
    // failing.
    bool drawn_left = false;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool opaque = picture.pixel(x, y).a > 0;
            if (opaque && x < y_glyph.width()) drawn_left = true;
            ASSERT_FALSE(opaque && x >= y_glyph.width()) << "pixel at " << x << "," << y;
        }
    }
    EXPECT_TRUE(drawn_left);

    // The "E" waits 3 * 87.5 = 262.5 ms, so 262 ms is just short of its window and 263 ms just
    // inside.
    advance(label, 262);
    EXPECT_EQ(label.glyph_positions()[0], std::nullopt);
    advance(label, 1);
    // 0.5 ms into its window the "E" starts from the left edge.
    EXPECT_EQ(label.glyph_positions()[0], 0);
}

TEST_F(MenuLabelInWindow, FlyOutAtHalfTheWindowFollowsTheQuadraticPath) {
    MenuFontObject label("EASY", {160, 150}, true);
    label.blend_out();
    // Set directly because advance takes whole milliseconds and half of 178.57 is none. The window
    // of the "Y" starts at 0, so it is halfway through: 0.5 squared is the 0.25 below.
    label.animation_t = label.glyph_period / 2;
    const std::vector<double> rest = rest_positions(label);
    const Positions positions = label.glyph_positions();
    EXPECT_EQ(positions[3], static_cast<int>(rest[3] + static_cast<int>((800 - rest[3]) * 0.25)));
    EXPECT_EQ(positions[0], 160);  // its window has not begun
}

TEST_F(MenuLabelInWindow, FlownOutCharactersStayGoneWhileTheBlendRuns) {
    MenuFontObject label("EASY", {160, 150}, true);
    label.blend_out();
    advance(label, 200);
    ASSERT_EQ(label.state, MenuFontState::BLEND_OUT);
    const Positions positions = label.glyph_positions();
    EXPECT_EQ(positions[3], std::nullopt);
    EXPECT_EQ(positions[0], 160);
}

TEST_F(MenuLabelInWindow, LabelsFollowAWindowResizeAtOnce) {
    MenuFontObject label("EASY", {160, 150}, true);
    const int height_before = MenuFontObject::_HEIGHT;
    // The label was made at 800 x 450 and gets no update after the resize; its place is scaled
    // when it is asked for, here by 2.
    harness.user_resizes(1600, 900);
    EXPECT_EQ(MenuFontObject::_WIDTH, 1600);
    EXPECT_GT(MenuFontObject::_HEIGHT, height_before);
    EXPECT_EQ(label.rect()->y, 300);
    EXPECT_EQ(label.glyph_positions()[0], 320);
}

}  // namespace

namespace {

TEST_F(MenuLabelInWindow, ALabelAtRestKeepsItsPictureUntilSomethingMoves) {
    MenuFontObject label("EASY", {160, 150}, true);
    const Picture at_rest = label.image();
    advance(label, 16);
    EXPECT_TRUE(label.image().is(at_rest));  // the idle menu draws no new labels

    label.blend_out();
    advance(label, 100);
    const Picture flying = label.image();
    EXPECT_FALSE(flying.is(at_rest));
    advance(label, 16);
    EXPECT_FALSE(label.image().is(flying));

    MenuFontObject other("EASY", {160, 150}, true);
    // Sets the text without renew_text, so neither state nor time changes: the text alone must
    // make a new picture necessary.
    other.text = "EXIT";
    const Picture renamed = other.image();
    other.image();
    EXPECT_TRUE(other.image().is(renamed));
    other.text = "EASY";
    EXPECT_FALSE(other.image().is(renamed));
}

// A flight draws each frame over the picture of the frame before last,
// which the screen no longer holds, instead of into a fresh picture as wide
// as the menu: two pictures in turn, each with the pixels of one drawn afresh.
TEST_F(MenuLabelInWindow, AFlightDrawsIntoTwoPicturesInTurn) {
    MenuFontObject label("EASY", {160, 150}, true);
    label.blend_out();
    Picture shown = label.image();
    // Holds bare addresses for comparison, so remembering a picture here does not keep it in use.
    std::set<const void*> pictures{shown.identity()};
    for (int frame = 0; frame < 40; ++frame) {
        advance(label, 16);
        shown = label.image();  // the screen holds the last frame's picture only
        if (!shown) break;      // flown out
        pictures.insert(shown.identity());
        MenuFontObject afresh("EASY", {160, 150}, true);
        afresh.state = label.state;
        afresh.animation_t = label.animation_t;
        // A label made anew has no older frame under it, so 0 differing pixels show that nothing
        // of the frame before last is left in the reused picture.
        EXPECT_EQ(afresh.image().differing_pixels(shown), 0) << "frame " << frame;
    }
    EXPECT_EQ(pictures.size(), 2u);
}

// Made ready in the menu's idle time, a label holds the second picture its
// flight draws into before the choice: one piece a size, nothing the second time.
TEST_F(MenuLabelInWindow, ALabelGetsItsFlightsPictureReadyOnceASize) {
    MenuFontObject label("EASY", {160, 150}, true);
    const Sprites menu;
    (void)label.image();
    for (const char* when : {"first", "again"}) {
        SCOPED_TRACE(when);
        const long long before = Sprite::pictures_made();
        EXPECT_TRUE(label.get_ready(menu));
        EXPECT_EQ(Sprite::pictures_made() - before, std::string(when) == "first" ? 1 : 0);
    }
    harness.user_resizes(1600, 900);
    const long long before = Sprite::pictures_made();
    EXPECT_TRUE(label.get_ready(menu));
    EXPECT_GE(Sprite::pictures_made() - before, 1) << "the new size needs a picture of its own";
}

}  // namespace
