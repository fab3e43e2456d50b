// The page's row layout and scroll arithmetic (see page_geometry.h).
#include "page/page_geometry.h"

#include "package/quiz_document.h"
#include "package/quiz_modes.h"

namespace {

// Pixel sizes of the media rows and the scroll steps. Each column's left edge lies 290 pixels
// after the previous one, and it starts at 106 instead of 46 with two answers, which leaves room
// before column 0 for the captions at x 3 and 4.
enum {
    kColumnPitch = 290,
    kColumnLeftOneAnswer = 46,
    kColumnLeftTwoAnswers = 106,
    kVideoHostWidth = 260,
    kVideoHostHeight = 200,
    kVideoBlockHeight = 210,
    kPictureGap = 10,     // between the tallest picture and the answer line
    kMediaFieldOffset = 20,  // room for the play and stop buttons
    kMediaFieldWidth = 240,
    kTwoAnswerVerdictWidth = 60,
    kLineHeight = 20,
    kAnswerLineStep = 19,  // the second answer line overlaps the first by a pixel
    kVerticalLineStep = 310,
    kWheelStep = 50,
    kWheelNotch = 120,
};

// The platform's scroll bar codes (SB_ values of WM_VSCROLL and WM_HSCROLL).
enum {
    // Codes 4 and 8 have no entry here, so a thumb release or an end-of-scroll falls to the
    // default case and keeps the position.
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbTrack = 5,
    kTop = 6,
    kBottom = 7,
};

PageBox box(int x, int y, int width, int height) { return PageBox{x, y, width, height}; }

bool smallReveal(int answerMode) { return answerMode == AnswerModeNone || answerMode == AnswerModeSolvedPicture; }

// High is checked before low, so when low exceeds high the result is low.
int clampTo(int value, int low, int high) {
    if (value > high) value = high;
    if (value < low) value = low;
    return value;
}

}  // namespace

int pageQuestionCount(int questionCount) { return clampTo(questionCount, 0, kMaxQuestions); }

int fieldsPerQuestion(int quizKind, int answersPerQuestion) {
    return quizKind != QuizKindText && answersPerQuestion == 2 ? 2 : 1;
}

TextRowLayout layoutTextRow(int rowY) {
    TextRowLayout row;
    row.number = box(26, rowY + 2, 19, 17);
    row.prompt = box(50, rowY, 550, kLineHeight);
    row.field = box(610, rowY, 170, kLineHeight);
    row.verdict = box(790, rowY, 100, kLineHeight);
    return row;
}

// Questions count from 1: n = 1, 4 and 7 give column 0, n = 2 gives (2 + 2) % 3 = 1, and n = 3
// gives 2.
int rowColumn(int n) { return (n + 2) % 3; }

// Column and left edge come from n, the answer line from the block above it, and every box is
// placed from those two. Example: a picture quiz, n = 5, one answer, rowY 5, rowHeight 180 gives
// column 1, columnLeft 336, lineY 195, field (336, 195, 260, 20) and verdict (336, 214, 260, 20).
MediaRowLayout layoutMediaRow(int quizKind, int n, int answersPerQuestion, int answerMode, int rowY,
                              int rowHeight) {
    MediaRowLayout row = {};
    const bool twoAnswers = answersPerQuestion == 2;
    const bool picture = quizKind == QuizKindPicture;
    const bool video = quizKind == QuizKindVideo;
    row.column = rowColumn(n);
    row.columnLeft = kColumnPitch * row.column + (twoAnswers ? kColumnLeftTwoAnswers : kColumnLeftOneAnswer);
    const int x = row.columnLeft;
    int blockHeight = 0;  // audio: the answer line starts at the row's top
    if (picture) blockHeight = rowHeight + kPictureGap;
    if (video) blockHeight = kVideoBlockHeight;
    row.lineY = rowY + blockHeight;
    const int y = row.lineY;

    row.host = video ? box(x, rowY, kVideoHostWidth, kVideoHostHeight) : box(x, rowY, 0, 0);
    row.captions[0] = box(4, y + 2, 95, kLineHeight);
    row.captions[1] = box(3, y + 22, 95, kLineHeight);
    row.number = box(x - 28, y + 2, 27, 17);
    // The clue starts 46 pixels below the line top, past the second answer line (19 + 20 = 39).
    // Its 65-pixel height is the same 65 that closedRowDistance adds.
    row.clue = box(x, y + 46, kPictureBox, answerMode == AnswerModeWordCount ? kLineHeight : 65);

    const int fieldLeft = x + (picture ? 0 : kMediaFieldOffset);
    const int fieldWidth = picture ? static_cast<int>(kPictureBox) : static_cast<int>(kMediaFieldWidth);
    if (twoAnswers) {
        for (int k = 0; k < 2; ++k) {
            const int lineTop = y + kAnswerLineStep * k;
            // Field and verdict overlap by one pixel: in a picture row the field is 201 wide at x
            // and the verdict is 60 wide at x + 200.
            row.fields[k] = box(fieldLeft, lineTop, fieldWidth - kTwoAnswerVerdictWidth + 1, kLineHeight);
            row.verdicts[k] = box(fieldLeft + fieldWidth - kTwoAnswerVerdictWidth, lineTop, kTwoAnswerVerdictWidth,
                                  kLineHeight);
        }
    } else {
        row.fields[0] = box(fieldLeft, y, fieldWidth, kLineHeight);
        row.verdicts[0] = box(fieldLeft, y + kAnswerLineStep, fieldWidth, kLineHeight);
    }
    row.play = box(x, y, 20, 20);
    row.stop = box(x, y + 20, 20, 19);
    return row;
}

// Example: a 200 x 150 picture with rowHeight 180, columnLeft 46 and rowY 5 is placed at (76, 20).
PageBox picturePlace(int columnLeft, int rowY, int rowHeight, int width, int height) {
    return box(columnLeft + (kPictureBox - width) / 2, rowY + (rowHeight - height) / 2, width, height);
}

void advanceTextRow(PageExtent* extent) {
    extent->rowY += kTextRowPitch;
    extent->pageWidth = 880;
    extent->pageHeight = extent->rowY;
}

// Only columns 0 and 2 act. Column 0 sets the size, so a last row of one or two questions still
// counts, and column 2 moves rowY. Example in the clue mode: lineY 195 gives pageHeight 335 and a
// next rowY of 335.
void advanceMediaRow(PageExtent* extent, int n, int lineY, int answerMode) {
    switch (n % 3) {
    case 1:  // the first column sets the page's size for the new row
        extent->pageWidth = 890;
        extent->pageHeight = lineY + (smallReveal(answerMode) ? 60 : 140);
        break;
    case 0:  // the third column ends the row of three
        if (smallReveal(answerMode))
            extent->rowY = lineY + 60;
        else
            extent->rowY = lineY + (answerMode == AnswerModeWordCount ? 80 : 140);
        break;
    default:
        break;
    }
}

int finishPageWidth(int pageWidth, int answersPerQuestion) {
    return pageWidth + (answersPerQuestion == 2 ? 80 : 20);
}

int closedRowDistance(int rowHeight, int answerMode) {
    // The word-count mode keeps only the 20-pixel word-count line under the fields,
    // so its rows are 60 pixels shorter than those of the other clue modes.
    if (answerMode == AnswerModeWordCount) return rowHeight + kLineHeight;
    // Example: rowHeight 180 moves the rows below by 180 in the modes up to
    // AnswerModeSolvedPicture, and by 245 in the modes above them.
    return rowHeight + (answerMode > AnswerModeSolvedPicture ? 65 : 0);
}

// Example: content 1000 in a client of 600 gives maximum 998 and page 599, so the largest position
// is 400. Content 500 fits, giving maximum 498, page 499 and a largest position of 0.
ScrollBarSetting scrollBarFor(int contentSize, int clientSize) {
    ScrollBarSetting bar;
    bar.fits = contentSize <= clientSize;
    const int visible = bar.fits ? contentSize : clientSize;
    bar.maximum = contentSize - 2 > 0 ? contentSize - 2 : 0;
    bar.page = visible - 1 > 0 ? visible - 1 : 0;
    return bar;
}

// scrollTarget is read only for SCROLL_TO_TARGET, codes with no case keep the position, and
// SCROLL_WHEEL_UP lowers the position towards the top. Clamping stops at maximum; the bar itself
// lowers the result further when the position is set.
int verticalScrollRequest(int code, const ScrollState& bar, int scrollTarget) {
    const int p = bar.position;
    int wanted = p;
    switch (code) {
    case kLineUp: wanted = p - kVerticalLineStep; break;
    case kLineDown: wanted = p + kVerticalLineStep; break;
    case kPageUp: wanted = p - bar.page; break;
    case kPageDown: wanted = p + bar.page; break;
    case kThumbTrack: wanted = bar.trackPosition; break;
    case kTop: wanted = 0; break;
    case kBottom: wanted = bar.maximum; break;
    case SCROLL_WHEEL_DOWN: wanted = p + kWheelStep; break;
    case SCROLL_WHEEL_UP: wanted = p - kWheelStep; break;
    case SCROLL_TO_TARGET: wanted = scrollTarget; break;
    default: break;
    }
    return clampTo(wanted, bar.minimum, bar.maximum);
}

// Top, bottom and the page's own codes have no case here and keep the position.
int horizontalScrollRequest(int code, const ScrollState& bar) {
    const int p = bar.position;
    int wanted = p;
    switch (code) {
    case kLineUp: wanted = p - 1; break;
    case kLineDown: wanted = p + 1; break;
    case kPageUp: wanted = p - bar.page; break;
    case kPageDown: wanted = p + bar.page; break;
    case kThumbTrack: wanted = bar.trackPosition; break;
    default: break;
    }
    return clampTo(wanted, bar.minimum, bar.maximum);
}

int addWheelDelta(WheelTotal* total, int delta) {
    if ((delta > 0 && total->remainder < 0) || (delta < 0 && total->remainder > 0)) total->remainder = 0;
    // Kept within an int whatever the deltas: a total beyond one notch is
    // always turned into steps at once.
    total->remainder += delta;
    // Division truncates towards zero, so the remainder keeps the total's sign and stays within
    // -119..119. Example: 100 and then 150 total 250, which gives 2 steps and keeps 10.
    const int steps = total->remainder / kWheelNotch;
    total->remainder -= steps * kWheelNotch;
    return steps;
}

int wheelStepCode(int steps) { return steps > 0 ? SCROLL_WHEEL_UP : SCROLL_WHEEL_DOWN; }

// Example: position 400, a field 700 pixels below the view's top, height 20 and client height 500
// give 400 + 700 - 240 = 860. After that scroll, the field's top is 240 pixels down the view.
int fieldScrollTarget(int position, int fieldTop, int fieldHeight, int clientHeight) {
    return position + fieldTop - (clientHeight - fieldHeight) / 2;
}

// Example: with a client of 500 and position 100, the span 520..540 gives 140, which ends the span
// at the view's last pixel; the span -30..-10 gives 70.
int leastScrollToShow(int position, int spanStart, int spanEnd, int fieldStart, int clientSize) {
    if (spanStart >= 0 && spanEnd <= clientSize) return position;
    if (spanEnd - spanStart > clientSize) return position + fieldStart;
    if (spanStart < 0) return position + spanStart;
    return position + spanEnd - clientSize;
}
