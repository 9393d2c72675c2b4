#include "common/TRV_UserMessage.h"

#include <QRegularExpression>

#include "core/TRV_Errors.h"

namespace {

// "TRV_Name::Method: " (or "Method(): ") at the start of a line.
const QRegularExpression& CodeNamePrefix()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^([ \t]*)[A-Za-z_]\w*::~?\w+(?:\(\))?[ \t]*:[ \t]*)"),
                                            QRegularExpression::MultilineOption);
    return pattern;
}

// "(ERR:100113)" on its own, or "ERR:100113" at the end of a parenthesis.
const QRegularExpression& ErrorNumber()
{
    static const QRegularExpression pattern(QStringLiteral(R"([ \t]*\(ERR:[ \t]*(\d+)\)|[ \t]+ERR:[ \t]*(\d+))"));
    return pattern;
}

// The description of an error number, "" for none or an unknown one.
QString ErrorWords(const QString& digits)
{
    bool ok = false;
    const unsigned long number = digits.toULong(&ok);
    if (!ok || number == 0 || number > 0xFFFFFFFFul)
        return QString();
    char text[256] = {};
    if (!TRV_GetErrorDescr(static_cast<uint32_t>(number), text, sizeof(text)))
        return QString();
    return QString::fromUtf8(text);
}

}  // namespace

QString TRV_UserMessage(const QString& text)
{
    // Without the code's names; the sentence after one begins with a capital.
    QString words;
    qsizetype from = 0;
    QRegularExpressionMatchIterator names = CodeNamePrefix().globalMatch(text);
    while (names.hasNext()) {
        const QRegularExpressionMatch match = names.next();
        words += text.mid(from, match.capturedStart() - from) + match.captured(1);
        from = match.capturedEnd();
        if (from < text.size() && text.at(from).isLower()) {
            words += text.at(from).toUpper();
            ++from;
        }
    }
    words += text.mid(from);
    // Error numbers in words.
    QString result;
    from = 0;
    QRegularExpressionMatchIterator numbers = ErrorNumber().globalMatch(words);
    while (numbers.hasNext()) {
        const QRegularExpressionMatch match = numbers.next();
        result += words.mid(from, match.capturedStart() - from);
        const bool alone = match.capturedStart(1) >= 0;
        const QString described = ErrorWords(alone ? match.captured(1) : match.captured(2));
        // Said once where the text already gives the description.
        if (!described.isEmpty() && !result.endsWith(described))
            result += alone ? QStringLiteral(" (%1)").arg(described) : QStringLiteral(": %1").arg(described);
        from = match.capturedEnd();
    }
    result += words.mid(from);
    return result.trimmed().isEmpty() ? text : result;
}
