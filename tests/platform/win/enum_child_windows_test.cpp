// Visiting a window's descendants on the thread that owns them: the order, ending early, and a
// procedure that changes the tree while it is being visited.
#include "win_test_support.h"

#include "platform/win/enum_child_windows.h"

#include <functional>
#include <vector>

using namespace wintest;

namespace {

// What a visit saw, by child identifier, and what it does at each window.
struct Visit {
    std::vector<int> seen;
    // Called with each window's identifier; its answer is the procedure's.
    std::function<BOOL(HWND, int)> action = [](HWND, int) { return TRUE; };
};

// The visit travels through lParam as a pointer. The identifier is read and recorded before the
// action runs, because the action may destroy the window and its handle would then no longer give
// one.
BOOL Record(HWND hwnd, LPARAM lParam) {
    auto* visit = reinterpret_cast<Visit*>(lParam);
    const int id = GetDlgCtrlID(hwnd);
    visit->seen.push_back(id);
    return visit->action(hwnd, id);
}

// top
//   1            (bottom of top's z-order)
//     11
//     12
//       121
//   2            hidden
//   3            (top of top's z-order)
//     31
class EnumChildWindowsTest : public WinTest {
public:
    void SetUp() override {
        WinTest::SetUp();
        BuildTree();
    }

    // Kept apart from SetUp so that a test which changes the tree can build it again. It
    // overwrites the handles, so the old top has to be destroyed first. Creation order matters:
    // siblings are made bottom first, and the expected lists rely on it.
    void BuildTree() {
        top = Top(0, 0, 200, 200);
        w1 = MakeChild(top, 0, 0, 50, 50, 1);
        w11 = MakeChild(w1, 0, 0, 10, 10, 11);
        w12 = MakeChild(w1, 10, 0, 10, 10, 12);
        w121 = MakeChild(w12, 0, 0, 5, 5, 121);
        // The last argument leaves out WS_VISIBLE. Window 2 still stands in the expected lists, so
        // being hidden does not keep a window from being visited.
        w2 = MakeChild(top, 50, 0, 50, 50, 2, kClass, 0);
        w3 = MakeChild(top, 100, 0, 50, 50, 3);
        w31 = MakeChild(w3, 0, 0, 10, 10, 31);
    }

    HWND top = nullptr, w1 = nullptr, w11 = nullptr, w12 = nullptr, w121 = nullptr, w2 = nullptr,
         w3 = nullptr, w31 = nullptr;
};

TEST_F(EnumChildWindowsTest, VisitsEachWindowBeforeItsChildrenAndSiblingsBottomUp) {
    const struct {
        // A pointer to member, resolved through this->* when the case runs, lets the table name a
        // window instead of holding a handle.
        HWND EnumChildWindowsTest::*parent;
        std::vector<int> expected;
    } cases[] = {
        {&EnumChildWindowsTest::top, {1, 11, 12, 121, 2, 3, 31}},
        {&EnumChildWindowsTest::w1, {11, 12, 121}},
        {&EnumChildWindowsTest::w3, {31}},
        {&EnumChildWindowsTest::w121, {}},
    };
    for (const auto& c : cases) {
        Visit visit;
        // A window without children, such as 121, still gives TRUE: a visit with nothing to see
        // counts as complete.
        EXPECT_TRUE(EnumChildWindows(this->*c.parent, Record, reinterpret_cast<LPARAM>(&visit)));
        EXPECT_EQ(visit.seen, c.expected) << "from " << GetDlgCtrlID(this->*c.parent);
    }
}

TEST_F(EnumChildWindowsTest, EndsWhenTheProcedureAnswersFalse) {
    const struct {
        int stopAt;
        std::vector<int> expected;
    } cases[] = {
        {1, {1}},
        {121, {1, 11, 12, 121}},
        {31, {1, 11, 12, 121, 2, 3, 31}},
    };
    for (const auto& c : cases) {
        Visit visit;
        visit.action = [&c](HWND, int id) { return id == c.stopAt ? FALSE : TRUE; };
        // Stopping at 31 ends on the last window, with nothing left to skip, and the result is
        // FALSE all the same. The result reports the procedure's answer, not whether windows
        // remained.
        EXPECT_FALSE(EnumChildWindows(top, Record, reinterpret_cast<LPARAM>(&visit)));
        EXPECT_EQ(visit.seen, c.expected) << "stopping at " << c.stopAt;
    }
}

TEST_F(EnumChildWindowsTest, WindowsDestroyedBeforeTheirTurnAreSkippedAndNewOnesNotVisited) {
    const struct {
        const char* what;
        int at;
        // The fixture is passed in because the handles differ for each case. The HWND is the
        // window being visited.
        std::function<void(EnumChildWindowsTest&, HWND)> change;
        std::vector<int> expected;
    } cases[] = {
        {"a later sibling",
         1,
         [](EnumChildWindowsTest& t, HWND) { DestroyWindow(t.w2); },
         {1, 11, 12, 121, 3, 31}},
        {"a later window deeper down",
         11,
         [](EnumChildWindowsTest& t, HWND) { DestroyWindow(t.w121); },
         {1, 11, 12, 2, 3, 31}},
        {"the window visited, with its children",
         1,
         [](EnumChildWindowsTest&, HWND h) { DestroyWindow(h); },
         {1, 2, 3, 31}},
        {"new windows above and below",
         11,
         [](EnumChildWindowsTest& t, HWND) {
             // At 11 these land in places the visit has yet to pass: 4 among top's children, 13
             // beside 12, and 311 under 31. None is expected in the list, so looking up children
             // as the visit goes along would break this case.
             MakeChild(t.top, 0, 0, 5, 5, 4);
             MakeChild(t.w1, 0, 0, 5, 5, 13);
             MakeChild(t.w31, 0, 0, 5, 5, 311);
         },
         {1, 11, 12, 121, 2, 3, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages the tree, so the next one starts from a new one with fresh handles.
        DestroyWindow(top);
        BuildTree();
        Visit visit;
        visit.action = [&](HWND hwnd, int id) {
            if (id == c.at)
                c.change(*this, hwnd);
            return TRUE;
        };
        EXPECT_TRUE(EnumChildWindows(top, Record, reinterpret_cast<LPARAM>(&visit)));
        EXPECT_EQ(visit.seen, c.expected);
    }
}

TEST_F(EnumChildWindowsTest, NoParentMeansNoVisit) {
    // A handle that was valid once, as opposed to null. Both must give FALSE without a single
    // call, so null is not taken to mean the desktop.
    HWND gone = MakeChild(top, 0, 0, 5, 5, 5);
    DestroyWindow(gone);
    for (HWND parent : {static_cast<HWND>(nullptr), gone}) {
        Visit visit;
        EXPECT_FALSE(EnumChildWindows(parent, Record, reinterpret_cast<LPARAM>(&visit)));
        EXPECT_TRUE(visit.seen.empty());
    }
}

} // namespace
