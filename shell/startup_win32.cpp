// Start-up, message loop and shutdown of the player, each step in its fixed
// order: the page judges the restored answers while it is created and writes
// the score into the header, so the header must exist first; the document
// outlives every window.
#include "media/media_player.h"
#include "package/package_loader.h"
#include "package/quiz_document.h"
#include "package/resource_store_win32.h"
#include "page/quiz_page_win32.h"
#include "resources/resource_ids.h"
#include "shell/header_bar_win32.h"
#include "shell/shell.h"

// Created in startPlayer and deleted in shutDownPlayer, or at once when the document cannot be
// allocated, so a failed start leaves no brush behind.
HBRUSH footerBrush = nullptr;
HWND headerDialog = nullptr;
HWND pageDialog = nullptr;

namespace {

const char kMainClassName[] = "Kerbo";
enum { kMainWindowWidth = 544, kMainWindowHeight = 375 };

// Reads the outer rectangle after creation and moves the window without changing its size or
// z-order, so the CW_USEDEFAULT position is replaced.
void centreOnDesktop(HWND window) {
    RECT desktop;
    RECT outer;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &outer);
    POINT origin = centredOrigin(desktop, outer);
    SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// A child dialog of the main window, shown; its procedure builds its
// controls before this returns.
HWND createChildDialog(HINSTANCE instance, int templateId, HWND parent, DLGPROC procedure) {
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), parent, procedure, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

}  // namespace

POINT centredOrigin(const RECT& desktop, const RECT& window) {
    const int desktopWidth = desktop.right - desktop.left;
    const int desktopHeight = desktop.bottom - desktop.top;
    const int windowWidth = window.right - window.left;
    const int windowHeight = window.bottom - window.top;
    POINT origin;
    // Example: a desktop 1024 wide and a window 544 wide give (1024 - 544) / 2 = 240; a desktop
    // 800 wide and a window 1001 wide give -201 / 2 = -100.
    origin.x = desktop.left + (desktopWidth - windowWidth) / 2;
    origin.y = desktop.top + (desktopHeight - windowHeight) / 2;
    return origin;
}

bool registerMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The class background takes a system colour index plus one in place of a brush handle.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_SCROLLBAR + 1));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kMainClassName;
    windowClass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    if (RegisterClassExA(&windowClass)) return true;
    // The literal is split after \xE9 so that the hex escape does not also take the following "a",
    // which is a hex digit.
    MessageBoxA(nullptr, "Erreur dans la cr\xE9" "ation de la fen\xEAtre principale", "Kerbo",
                MB_OK | MB_ICONINFORMATION);
    return false;
}

HWND createMainWindow(HINSTANCE instance, const char* caption) {
    HWND window = CreateWindowExA(0, kMainClassName, caption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  kMainWindowWidth, kMainWindowHeight, nullptr, nullptr, instance, nullptr);
    centreOnDesktop(window);
    return window;
}

bool startPlayer(HINSTANCE instance, HWND* mainWindow) {
    *mainWindow = nullptr;
    if (!registerMainWindowClass(instance)) return false;
    footerBrush = CreateSolidBrush(RGB(212, 208, 200));

    QuizDocument* document = createQuizDocument();
    if (!document) {
        DeleteObject(footerBrush);
        footerBrush = nullptr;
        return false;
    }
    // The header and page procedures run inside createChildDialog below, and by then this pointer
    // is already set.
    quizDocument = document;

    // Whatever the loader finds, the player goes on with the document it has.
    if (!quizResources()) setQuizResources(ownModuleResources());
    PackageLoadReport report = {};
    loadQuizPackage(document, *quizResources(), &report);
    loadPlayerSupport();

    // The caption comes from the loaded document, so loading must come before the window is
    // created.
    HWND window = createMainWindow(instance, document->title);
    *mainWindow = window;
    headerDialog = createChildDialog(instance, IDD_HEADER_BAR, window, headerBarProc);
    document->headerWindow = headerDialog;
    pageDialog = createChildDialog(instance, IDD_QUIZ_PAGE, window, quizPageProc);
    document->pageWindow = pageDialog;

    ShowWindow(window, SW_SHOWNORMAL);
    ShowWindow(pageDialog, SW_SHOWNORMAL);
    // Starts the page at its top after it is shown.
    SendMessageA(pageDialog, WM_VSCROLL, SB_TOP, 0);
    return true;
}

int runMessageLoop() {
    MSG message = {};
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        // GetMessageA returns -1 on error; returning 0 here stops the loop from spinning on a
        // failing call.
        if (got == -1) return 0;
        // Only the page has dialog keys (Tab between answer fields).
        if (pageDialog && IsDialogMessageA(pageDialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The wParam of WM_QUIT becomes the process exit code.
    return static_cast<int>(message.wParam);
}

void shutDownPlayer(HWND mainWindow) {
    EndDialog(pageDialog, 0);
    DestroyWindow(headerDialog);
    // For audio and video quizzes this also destroys the main window; for other kinds it leaves
    // the window in place.
    unloadPlayerSupport(mainWindow);
    DeleteObject(footerBrush);
    footerBrush = nullptr;
    // The document goes last, after every window that holds its handles has been ended or
    // destroyed.
    destroyQuizDocument(quizDocument);
    quizDocument = nullptr;
    headerDialog = nullptr;
    pageDialog = nullptr;
}
