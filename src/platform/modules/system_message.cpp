/*
 * Copies the message in one pass, replacing each percent sequence as it is met; inserted text is
 * not scanned again, so a percent sign in the file name survives.
 */
#include "platform/modules/system_message.h"

std::string FillMessageInserts(std::string_view message, std::string_view file) {
    std::string filled;
    for (size_t i = 0; i < message.size(); ++i) {
        // A percent sign that ends the message is copied as it is, so reading the next character
        // below stays in range.
        if (message[i] != '%' || i + 1 == message.size()) {
            filled += message[i];
            continue;
        }
        const char next = message[++i];
        if (next == '0') break;
        if (next == 'n') {
            filled += ' ';
        } else if (next >= '1' && next <= '9') {
            int number = next - '0';
            if (i + 1 < message.size() && message[i + 1] >= '0' && message[i + 1] <= '9')
                number = number * 10 + (message[++i] - '0');
            // A printf-like format between exclamation marks belongs to the insert.
            if (i + 1 < message.size() && message[i + 1] == '!') {
                // With no closing mark, the rest of the message is dropped.
                const size_t end = message.find('!', i + 2);
                i = end == std::string_view::npos ? message.size() : end;
            }
            filled += number == 1 ? file : std::string_view("(unknown)");
        } else {
            filled += next;  // "%%", "%.", "%!": the character itself
        }
    }
    return filled;
}
