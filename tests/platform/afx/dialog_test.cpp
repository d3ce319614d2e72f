/*
 * Checks dialogs built from the test module's templates, and message boxes, on the headless
 * display. DoModal answers without building a window, so the tests of layout, painting and clicks
 * use Create for a modeless dialog and destroy it themselves. CTestDialog logs its overrides
 * before passing them on, which shows the order in which the framework reached them.
 */
#include "tests/platform/afx/afx_fixture.h"
#include "tests/platform/afx/test_ids.h"

#include <string>
#include <vector>

namespace {

class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(IDD_ABOUT) {}
    std::vector<std::string> log;

    BOOL OnInitDialog() override {
        // Looking for the OK button here shows whether the template's controls exist before
        // OnInitDialog runs.
        log.push_back(::GetDlgItem(m_hWnd, IDOK) != nullptr ? "init with OK" : "init");
        return CDialog::OnInitDialog();
    }

protected:
    void OnOK() override {
        log.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        log.push_back("cancel");
        CDialog::OnCancel();
    }
};

// Walks the recorded texts until the display returns null; the result is empty when no box was
// shown.
std::string LastMessageBox() {
    std::string last;
    for (int i = 0; const char* text = DisplayMessageBoxText(i); ++i)
        last = text;
    return last;
}

// ScreenToClient converts one point at a time, so the two corners are mapped separately.
CRect ClientRectOf(HWND hWnd, HWND hWndIn) {
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::ScreenToClient(hWndIn, &corners[0]);
    ::ScreenToClient(hWndIn, &corners[1]);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

class DialogTest : public AfxTest {};

} // namespace

TEST_F(DialogTest, ModalDialogOnTheHeadlessDisplayAnswersOkAtOnceAndSaysSo) {
    CTestDialog dialog;
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "dialog: About Test\n");
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // The empty log shows that neither OnInitDialog nor OnOK ran for that answer.
    EXPECT_TRUE(dialog.log.empty());

    // An id without a template makes DoModal return -1, which no button's id can be mistaken for.
    CDialog missing(999);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(DialogTest, TemplateBuildsTheDialogInPixelsOfItsBaseUnits) {
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_ABOUT, &m_frame));
    EXPECT_EQ(dialog.log, std::vector<std::string>{"init with OK"});
    char caption[32] = {};
    GetWindowTextA(dialog.m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "About Test");

    // 6 x 13 base units: (34, 22, 260 x 55) is (51, 36, 390 x 89) from the owner's client
    // origin, and the OK button (221, 7, 32 x 14) is (332, 11, 48 x 23) in the dialog.
    CRect rect;
    dialog.GetWindowRect(&rect);
    // The frame lies at the screen's origin, so screen and owner coordinates agree: right is 51 +
    // 390 = 441, bottom 36 + 89 = 125.
    EXPECT_EQ(rect, CRect(51, 36, 441, 125));
    const HWND ok = ::GetDlgItem(dialog.m_hWnd, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ClientRectOf(ok, dialog.m_hWnd), CRect(332, 11, 380, 34));
    EXPECT_EQ(
        ClientRectOf(::GetDlgItem(dialog.m_hWnd, static_cast<WORD>(IDC_STATIC)), dialog.m_hWnd),
        CRect(60, 16, 315, 29));
    dialog.DestroyWindow();
}

TEST_F(DialogTest, TheIconControlShowsItsIconAtItsOwnSize) {
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_ABOUT, &m_frame));
    dialog.ShowWindow(SW_SHOW);
    Pump();
    const HWND icon = ::GetDlgItem(dialog.m_hWnd, IDC_ICON);
    ASSERT_NE(icon, nullptr);
    // (10, 10) in dialog units is (15, 16); the control takes the icon's 32 x 32.
    EXPECT_EQ(ClientRectOf(icon, dialog.m_hWnd), CRect(15, 16, 47, 48));
    // The icon's left half is red; its right half is clear and shows the dialog's face.
    const DWORD face = GetSysColor(COLOR_BTNFACE);
    // A COLORREF keeps red in its low byte, while Pixel returns red in the high one, so the two
    // are swapped before comparing.
    const DWORD faceRgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    for (const POINT at : {POINT{0, 0}, POINT{15, 31}}) {
        EXPECT_EQ(Pixel(icon, at.x, at.y), 0xFF0000u) << at.x << "," << at.y;
    }
    // Column 16 is the first of the clear half, directly beside the red column 15 tested above.
    for (const POINT at : {POINT{16, 0}, POINT{31, 31}}) {
        EXPECT_EQ(Pixel(icon, at.x, at.y), faceRgb) << at.x << "," << at.y;
    }
    dialog.DestroyWindow();
}

TEST_F(DialogTest, OkClickAndCloseReachOnOkAndOnCancel) {
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_ABOUT, &m_frame));
    dialog.ShowWindow(SW_SHOW);
    Pump();
    // Drops the entry that OnInitDialog made during Create.
    dialog.log.clear();

    const HWND ok = ::GetDlgItem(dialog.m_hWnd, IDOK);
    MouseDown(ok, 10, 10);
    Release(ok, 10, 10);
    EXPECT_EQ(dialog.log, std::vector<std::string>{"ok"});

    dialog.log.clear();
    // The dialog is modeless, so its window outlives the OK click and can still receive this
    // message.
    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(dialog.log, std::vector<std::string>{"cancel"});
    dialog.DestroyWindow();
}

TEST_F(DialogTest, MessageBoxIsCaptionedWithTheModulesTitle) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(AfxMessageBox("Bad URL format"), IDOK);
    EXPECT_EQ(LastMessageBox(), "AFXTEST_A: Bad URL format");
    {
        // Module B's state holds only inside these braces. Its caption is a title of its own,
        // whereas module A's is its file name without the extension.
        AFX_MANAGE_STATE(&g_moduleStateB);
        AfxMessageBox(IDS_WHO);
    }
    EXPECT_EQ(LastMessageBox(), "Module B Title: Module B");
    // Ends the capture begun above and discards its text.
    testing::internal::GetCapturedStderr();
}
