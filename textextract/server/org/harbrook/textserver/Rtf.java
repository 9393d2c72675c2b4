// The text of an RTF document: its control words and the groups that hold
// no text (font and colour tables, style sheets, pictures, the document's
// information, every "\*" destination) are left out; \par and \line end a
// line, \tab is a tab, \'hh is a Windows-1252 byte, the control word "u"
// with a number a Unicode character (followed by as many replacement
// characters as the control word "uc" says, which are skipped).
package org.harbrook.textserver;

import java.nio.charset.Charset;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.Set;

final class Rtf {
    private static final Set<String> SKIPPED = Set.of("fonttbl", "colortbl", "stylesheet", "info", "pict",
        "header", "footer", "object", "listtable", "listoverridetable", "rsidtbl", "themedata", "datastore",
        "latentstyles", "generator", "xmlnstbl");
    private static final Charset CP1252 = Charset.forName("windows-1252");

    private Rtf() {}

    static String toText(byte[] doc) {
        StringBuilder out = new StringBuilder();
        // Per open group: whether its text is skipped, and its "uc" count.
        Deque<int[]> groups = new ArrayDeque<>();
        boolean skip = false;
        int uc = 1;
        int pendingSkip = 0;
        int n = doc.length;
        int i = 0;
        while (i < n) {
            char c = (char) (doc[i] & 0xFF);
            if (c == '{') {
                groups.push(new int[] {skip ? 1 : 0, uc});
                i++;
                continue;
            }
            if (c == '}') {
                if (!groups.isEmpty()) {
                    int[] outer = groups.pop();
                    skip = outer[0] != 0;
                    uc = outer[1];
                }
                i++;
                continue;
            }
            if (c == '\\' && i + 1 < n) {
                char next = (char) (doc[i + 1] & 0xFF);
                if (next == '\\' || next == '{' || next == '}') {
                    if (!skip)
                        emit(out, next, pendingSkip);
                    pendingSkip = Math.max(0, pendingSkip - 1);
                    i += 2;
                    continue;
                }
                if (next == '*') {
                    skip = true;
                    i += 2;
                    continue;
                }
                if (next == '\'' && i + 3 < n) {
                    int value = Character.digit((char) doc[i + 2], 16) * 16 + Character.digit((char) doc[i + 3], 16);
                    if (pendingSkip > 0)
                        pendingSkip--;
                    else if (!skip && value >= 0)
                        out.append(new String(new byte[] {(byte) value}, CP1252));
                    i += 4;
                    continue;
                }
                if (!Character.isLetter(next)) {
                    // A control symbol: "\~" is a non-breaking space.
                    if (!skip && next == '~')
                        out.append(' ');
                    i += 2;
                    continue;
                }
                int start = i + 1;
                int j = start;
                while (j < n && Character.isLetter((char) (doc[j] & 0xFF)))
                    j++;
                String word = new String(doc, start, j - start, CP1252);
                int numberStart = j;
                if (j < n && (doc[j] == '-' || Character.isDigit((char) doc[j])))
                    j++;
                while (j < n && Character.isDigit((char) doc[j]))
                    j++;
                Integer number = j > numberStart ? Integer.valueOf(new String(doc, numberStart, j - numberStart, CP1252)) : null;
                if (j < n && doc[j] == ' ')
                    j++;
                i = j;
                if (SKIPPED.contains(word)) {
                    skip = true;
                } else if (word.equals("uc") && number != null) {
                    uc = Math.max(0, number);
                } else if (word.equals("u") && number != null) {
                    if (!skip)
                        out.append((char) (number < 0 ? number + 65536 : number));
                    pendingSkip = uc;
                } else if (!skip) {
                    if (word.equals("par") || word.equals("line") || word.equals("sect") || word.equals("row"))
                        out.append('\n');
                    else if (word.equals("tab") || word.equals("cell"))
                        out.append('\t');
                }
                continue;
            }
            if (c == '\r' || c == '\n') {
                i++;
                continue;
            }
            if (pendingSkip > 0) {
                pendingSkip--;
            } else if (!skip) {
                out.append(new String(new byte[] {doc[i]}, CP1252));
            }
            i++;
        }
        return out.toString();
    }

    private static void emit(StringBuilder out, char c, int pendingSkip) {
        if (pendingSkip == 0)
            out.append(c);
    }
}
