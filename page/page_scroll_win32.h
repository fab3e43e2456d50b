// Scrolling the page and moving question rows.
#pragma once

#include "package/quiz_document.h"
#include "page/page_geometry.h"

// Sets both scroll bars from pageWidth, pageHeight and the client size.
void updateScrollRanges(QuizDocument* document, HWND page);
// updateScrollRanges, then moves the contents by however far the positions
// changed (a size change, or a change of pageHeight).
void refreshScrollRanges(QuizDocument* document, HWND page);
// The page's WM_SIZE, WM_VSCROLL, WM_HSCROLL and WM_MOUSEWHEEL.
void onPageSize(QuizDocument* document, HWND page);
void onPageVerticalScroll(HWND page, int code);
void onPageHorizontalScroll(HWND page, int code);
void onPageMouseWheel(HWND page, WPARAM wParam);
// Adds the wheel delta of a WM_MOUSEWHEEL to total and posts to the page one
// SCROLL_WHEEL_UP or SCROLL_WHEEL_DOWN for every whole notch gathered.
void postWheelSteps(HWND page, WheelTotal* total, WPARAM wParam);
// Drops what the page's wheel total holds (a new page starts from none).
void forgetPageWheel();
// Scrolls the page to a horizontal position (clamped by its bar).
void scrollPageHorizontallyTo(HWND page, int position);
// Moves one control vertically by distance pixels.
void moveControl(HWND control, int distance);
// Applies a RowChange to question n: picture (or player host) and clue label
// are shown or hidden with showCommand (RowHide, RowShow, RowShowClosed) or
// moved; answer fields, verdict labels and the number label are moved by
// distance x direction pixels.
void moveQuestionRow(QuizDocument* document, RowChange change, int showCommand, HWND page, int distance,
                     int direction, int n);
