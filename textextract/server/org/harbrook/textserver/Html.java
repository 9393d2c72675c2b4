// The text of an HTML page: markup removed, script and style contents
// dropped, block elements ending lines, character references decoded.
package org.harbrook.textserver;

import java.util.Locale;
import java.util.Map;

final class Html {
    private static final Map<String, String> ENTITIES = Map.of(
        "amp", "&", "lt", "<", "gt", ">", "quot", "\"", "apos", "'", "nbsp", "\u00a0");

    private Html() {}

    static String toText(String html) {
        StringBuilder out = new StringBuilder(html.length());
        int i = 0;
        int n = html.length();
        while (i < n) {
            char c = html.charAt(i);
            if (c == '<') {
                if (html.startsWith("<!--", i)) {
                    int end = html.indexOf("-->", i + 4);
                    i = end < 0 ? n : end + 3;
                    continue;
                }
                int end = html.indexOf('>', i + 1);
                if (end < 0)
                    break;
                boolean closing = html.charAt(i + 1) == '/';
                String tag = tagName(html, i + 1, end);
                i = end + 1;
                if (!closing && (tag.equals("script") || tag.equals("style"))) {
                    int close = html.toLowerCase(Locale.ROOT).indexOf("</" + tag, i);
                    i = close < 0 ? n : close;
                    continue;
                }
                // Inline markup joins the text around it ("<b>cr</b>ane").
                if (isBlock(tag))
                    out.append('\n');
                else if (tag.equals("td") || tag.equals("th"))
                    out.append('\t');
            } else if (c == '&') {
                int end = html.indexOf(';', i + 1);
                String decoded = end > i && end - i <= 10 ? entity(html.substring(i + 1, end)) : null;
                if (decoded == null) {
                    out.append(c);
                    i++;
                } else {
                    out.append(decoded);
                    i = end + 1;
                }
            } else {
                out.append(c);
                i++;
            }
        }
        return out.toString();
    }

    private static String tagName(String html, int start, int end) {
        int i = start;
        if (i < end && html.charAt(i) == '/')
            i++;
        int j = i;
        while (j < end && Character.isLetterOrDigit(html.charAt(j)))
            j++;
        return html.substring(i, j).toLowerCase(Locale.ROOT);
    }

    private static boolean isBlock(String tag) {
        switch (tag) {
        case "p": case "br": case "div": case "li": case "tr": case "h1": case "h2": case "h3":
        case "h4": case "h5": case "h6": case "title": case "table": case "ul": case "ol": case "pre":
            return true;
        default:
            return false;
        }
    }

    private static String entity(String name) {
        if (name.startsWith("#")) {
            try {
                int code = name.startsWith("#x") || name.startsWith("#X")
                    ? Integer.parseInt(name.substring(2), 16) : Integer.parseInt(name.substring(1));
                return Character.isValidCodePoint(code) ? new String(Character.toChars(code)) : null;
            } catch (NumberFormatException e) {
                return null;
            }
        }
        return ENTITIES.get(name);
    }
}
