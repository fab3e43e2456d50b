/*
 * Defines the package key and two format rules: how many clue texts each answer mode stores per
 * question, and the self-inverse scrambling of resource bytes.
 */
#include "package/package_format.h"

const char kPackageKey[kPackageKeyLength + 1] = "Cles du jeu absentes!";

int clueTextsPerQuestion(int answerMode) {
    if (answerMode == AnswerModeClueAndPicture) return 2;
    if (answerMode == AnswerModeClue || answerMode == AnswerModeCluesAtEnd) return 1;
    return 0;
}

void scrambleResource(unsigned char* bytes, size_t size) {
    for (size_t i = 1; i < size; ++i) {
        // The key index wraps every 21 bytes: byte 22 gives (22 - 1) % 21 = 0, so it uses key
        // character 0 again, as byte 1 does.
        bytes[i] = static_cast<unsigned char>(bytes[i] ^ kPackageKey[(i - 1) % kPackageKeyLength]);
    }
}
