// The clock display over a panel-coloured parent, with the clock it reads set by the test.
#include "tests/widgets/widget_fixture.h"

#include "tests/support/gdi_live_objects.h"
#include "widgets/clock_display.h"

#include <chrono>
#include <cstring>
#include <string>

namespace {

constexpr COLORREF kCell = RGB(50, 69, 148);
// The only timer id the clock is expected to answer; the refresh test sends both this one and a
// foreign one.
constexpr UINT_PTR kClockTimer = 4369;

// The clock is given a plain function as its time source, so the time that function returns has to
// live outside the fixture. SetUp resets it for each test.
std::tm g_now{};

std::tm Now() {
    return g_now;
}

// The weekday is worked out from the date, so a case cannot state a wrong one. For 2007-07-11 the
// fields become tm_year 107, tm_mon 6 and tm_wday 3, a Wednesday: tm counts years from 1900 and
// months from 0, and c_encoding counts days from Sunday as 0, just as tm_wday does.
void SetNow(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{month} /
                        std::chrono::day{day}};
    g_now = std::tm{};
    g_now.tm_year = year - 1900;
    g_now.tm_mon = static_cast<int>(month) - 1;
    g_now.tm_mday = static_cast<int>(day);
    g_now.tm_hour = hour;
    g_now.tm_min = minute;
    g_now.tm_sec = second;
    g_now.tm_wday = static_cast<int>(weekday{date}.c_encoding());
}

// Opens up the strings the control keeps, so that tests can check the texts without reading
// pixels.
class CClockProbe : public CClockDisplay {
public:
    std::string Date() const { return m_strDate.str(); }
    std::string Time() const { return m_strTime.str(); }
    std::string AmPm() const { return m_strAmPm.str(); }
};

// A positive height asks GDI for a cell height, and a width of 0 leaves the width to the font
// mapper. The fields not set here stay zero.
LOGFONTA ClockFont(LONG height, LONG width, LONG weight) {
    LOGFONTA description{};
    description.lfHeight = height;
    description.lfWidth = width;
    description.lfWeight = weight;
    std::strcpy(description.lfFaceName, "Tahoma");
    return description;
}

class ClockDisplayTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Set before any clock is made, because a new clock shows the time before its first tick.
        // The former source is put back in TearDown, once the panel's windows are gone.
        m_previousSource = CClockDisplay::SetTimeSource(&Now);
        SetNow(2007, 7, 11, 14, 5, 9);
        ASSERT_TRUE(
            m_panel.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 400, 200), &m_frame, 1));
        Pump();
    }
    void TearDown() override {
        m_panel.DestroyWindow();
        CClockDisplay::SetTimeSource(m_previousSource);
        WidgetTest::TearDown();
    }
    // As the panel view makes it: a visible child of the default class without text, 160 x 55.
    void MakeClock(CClockDisplay& clock) {
        ASSERT_TRUE(clock.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(40, 30, 200, 85),
                                 &m_panel, 5053));
        // Lets the first paint happen, so tests start with nothing left to redraw.
        Pump();
    }

    CPanelWnd m_panel;
    ClockTimeSource m_previousSource = nullptr;
};

} // namespace

TEST_F(ClockDisplayTest, FormatsDateWeekdayTimeAndMarkerFromOneReading) {
    struct Case {
        int year;
        unsigned month, day;
        int hour, minute, second;
        const char* date;
        const char* time;
        const char* marker;
    };
    // The cases sit on the edges: 11:59:59 and 12:00:00 on either side of the change from AM to
    // PM, and midnight, which is AM. The hour stays on the 24-hour clock beside the marker, so
    // 13:00:00 goes with PM. Saturday and Sunday cover both ends of the weekday numbers.
    const Case cases[] = {
        {2007, 7, 11, 14, 5, 9, "2007. 07. 11. WED", "14:05:09", "PM"},
        {2008, 3, 5, 11, 59, 59, "2008. 03. 05. WED", "11:59:59", "AM"},
        {2008, 3, 5, 12, 0, 0, "2008. 03. 05. WED", "12:00:00", "PM"},
        {2008, 3, 5, 13, 0, 0, "2008. 03. 05. WED", "13:00:00", "PM"},
        {2008, 3, 6, 0, 0, 0, "2008. 03. 06. THU", "00:00:00", "AM"},
        {2008, 3, 2, 9, 30, 0, "2008. 03. 02. SUN", "09:30:00", "AM"},
        {2008, 3, 8, 23, 59, 59, "2008. 03. 08. SAT", "23:59:59", "PM"},
        {2011, 12, 31, 1, 2, 3, "2011. 12. 31. SAT", "01:02:03", "AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        SetNow(c.year, c.month, c.day, c.hour, c.minute, c.second);
        // A new clock for each case, so the texts come from the reading made at creation and not
        // from a tick.
        CClockProbe clock;
        MakeClock(clock);
        EXPECT_EQ(clock.Date(), c.date);
        EXPECT_EQ(clock.Time(), c.time);
        EXPECT_EQ(clock.AmPm(), c.marker);
        clock.DestroyWindow();
    }
}

// The first paint, before any tick, shows the three texts exactly as they are drawn in their
// fonts, colours and cells over the panel's colour, which shows everywhere around the cells.
TEST_F(ClockDisplayTest, TheFirstPaintShowsTheTextsInTheirCellsOverThePanel) {
    CClockProbe clock;
    MakeClock(clock);

    // The expected picture is drawn here with plain GDI calls, independently of the control, and
    // then compared pixel by pixel with the window.
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP canvas = CreateCompatibleBitmap(dc, 160, 55);
    const HGDIOBJ previousBitmap = SelectObject(dc, canvas);
    const RECT whole{0, 0, 160, 55};
    const HBRUSH panel = CreateSolidBrush(kPanelColour);
    FillRect(dc, &whole, panel);
    DeleteObject(panel);
    // A new DC draws text in opaque mode, so this colour fills the cells behind the characters.
    SetBkColor(dc, kCell);
    struct Text {
        const char* text;
        LOGFONTA font;
        COLORREF colour;
        RECT rect;
    };
    const Text texts[] = {
        {"2007. 07. 11. WED", ClockFont(20, 0, 600), RGB(251, 255, 191), {0, 0, 154, 18}},
        {"PM", ClockFont(20, 0, 600), RGB(247, 255, 246), {12, 28, 38, 50}},
        {"14:05:09", ClockFont(29, 11, 500), RGB(247, 255, 246), {42, 22, 136, 50}},
    };
    for (const Text& t : texts) {
        const HFONT font = CreateFontIndirectA(&t.font);
        const HGDIOBJ previousFont = SelectObject(dc, font);
        SetTextColor(dc, t.colour);
        // DrawTextA takes a rectangle it may write to, so it gets a copy of the constant one.
        RECT rect = t.rect;
        DrawTextA(dc, t.text, -1, &rect, DT_CENTER);
        // A font must not be deleted while a DC still has it selected, so the former one goes back
        // first.
        SelectObject(dc, previousFont);
        DeleteObject(font);
    }
    // The bitmap is likewise taken out of the DC before its pixels are read and it is deleted.
    SelectObject(dc, previousBitmap);
    DeleteDC(dc);
    const BitmapPixels expected = BitmapPixels::Of(canvas);
    DeleteObject(canvas);

    EXPECT_TRUE(ShowsBitmapRect(clock.m_hWnd, 0, 0, expected, whole));
    int cellPixels = 0;
    // Counts the pixels of row 1 that have the cell colour; each match adds 1.
    for (int x = 0; x < 154; ++x)
        cellPixels += Pixel(clock.m_hWnd, x, 1) == PixelOf(kCell);
    EXPECT_GT(cellPixels, 0) << "the date sits on a cell of the clock's background colour";
    // One point for each gap: right of the date cell, which ends at 154; between the rows, from 18
    // to 22; left of the marker, which starts at 12; and right of the time, which ends at 136.
    for (const POINT outside : {POINT{157, 10}, POINT{77, 20}, POINT{5, 40}, POINT{150, 40}})
        EXPECT_EQ(Pixel(clock.m_hWnd, outside.x, outside.y), PixelOf(kPanelColour));
}

TEST_F(ClockDisplayTest, OnlyItsOwnTimerRefreshesAndATickInvalidatesOnlyTheClock) {
    CClockProbe clock;
    MakeClock(clock);
    CPanelWnd sibling;
    ASSERT_TRUE(sibling.Create(nullptr, nullptr, WS_VISIBLE, CRect(250, 30, 300, 85), &m_panel, 2));
    Pump();
    // The time moves on after the clock was made, so its strings stay old until it refreshes.
    SetNow(2008, 3, 5, 13, 0, 0);

    RECT update;
    // A timer message with another id must change neither the strings nor the update region.
    clock.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(clock.Time(), "14:05:09");
    EXPECT_FALSE(GetUpdateRect(clock.m_hWnd, &update, FALSE));

    // SendMessage runs the handler at once, and no messages are handled before the checks, so the
    // area it invalidated is still waiting to be painted and can be read.
    clock.SendMessage(WM_TIMER, kClockTimer);
    EXPECT_EQ(clock.Date(), "2008. 03. 05. WED");
    EXPECT_EQ(clock.Time(), "13:00:00");
    EXPECT_EQ(clock.AmPm(), "PM");
    ASSERT_TRUE(GetUpdateRect(clock.m_hWnd, &update, FALSE));
    EXPECT_EQ(CRect(update), CRect(0, 0, 160, 55));
    // The panel, the sibling and the frame must have nothing to redraw; otherwise each tick would
    // repaint more than the clock.
    EXPECT_FALSE(GetUpdateRect(m_panel.m_hWnd, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(sibling.m_hWnd, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(m_frame.m_hWnd, &update, FALSE));
    Pump();
    // Painting has cleared the update region, and the clock does not invalidate itself again while
    // it paints.
    EXPECT_FALSE(GetUpdateRect(clock.m_hWnd, &update, FALSE));
    sibling.DestroyWindow();
}

TEST_F(ClockDisplayTest, TheWindowTimerTicksEverySecond) {
    CClockProbe clock;
    MakeClock(clock);
    SetNow(2008, 3, 5, 0, 0, 1);
    // Longer than one second, so at least one tick falls within it. No WM_TIMER is sent by hand
    // here: the change from 14:05:09 has to come from the window's own timer.
    PumpFor(1300);
    EXPECT_EQ(clock.Time(), "00:00:01");
    EXPECT_EQ(clock.AmPm(), "AM");
}

TEST_F(ClockDisplayTest, TheFontsAreDeletedWithTheWindow) {
    const size_t objectsBefore = GdiLiveObjectCount();
    CClockProbe clock;
    MakeClock(clock);
    // Counted after the first paint, so it also shows that painting leaves no GDI object behind
    // beyond the three fonts.
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore + 3);
    // clock is still in scope at the check below, so the fonts must go with the window and not
    // wait for the destructor.
    clock.DestroyWindow();
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore);
}

// The clock's face name is matched to a face with the proportions the panel was laid out for,
// so the widest date lines fit the 154 pixels of their cell.
TEST_F(ClockDisplayTest, TheDateLineFitsItsCellInTheClocksFont) {
    // The same description as the date and the marker use in the paint test.
    const LOGFONTA description = ClockFont(20, 0, 600);
    const HFONT font = CreateFontIndirectA(&description);
    ASSERT_NE(font, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    // Reports the face GDI really chose, not the "Tahoma" that was asked for. The widths below
    // hold only for this face.
    GetTextFaceA(dc, sizeof face, face);
    EXPECT_STREQ(face, "Liberation Sans");
    for (const char* weekday : {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}) {
        // Two of these are not real dates; only the width of their digits matters. With seven
        // weekdays this measures 21 lines against the width of the date cell.
        for (const char* date : {"2007. 07. 11. ", "2000. 00. 00. ", "2088. 08. 08. "}) {
            const std::string line = std::string(date) + weekday;
            SIZE extent{};
            GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &extent);
            EXPECT_LE(extent.cx, 154) << line;
        }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(font);
}
