// Turns a document into its plain text: PDF through the pdftotext program,
// DOCX, PPTX, XLSX and the OpenDocument files (ODT, ODS, ODP) from the XML
// parts of their ZIP container, EPUB from its XHTML parts, RTF without its
// control words, HTML without its markup, and plain text as it is. A
// document of none of these kinds, or one that cannot be read, raises
// UnreadableException.
package org.harbrook.textserver;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.TimeUnit;
import java.util.zip.ZipEntry;
import java.util.zip.ZipInputStream;
import javax.xml.parsers.SAXParser;
import javax.xml.parsers.SAXParserFactory;
import org.xml.sax.Attributes;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.helpers.DefaultHandler;

final class Extractor {
    // Longest a pdftotext run may take (seconds).
    static final int PDF_TIMEOUT = 120;
    // Largest ZIP part read (bytes).
    static final long MAX_PART = 256L << 20;

    static final class UnreadableException extends Exception {
        private static final long serialVersionUID = 1L;

        UnreadableException(String message) { super(message); }
    }

    private Extractor() {}

    static String extract(byte[] doc) throws UnreadableException, IOException {
        if (doc.length == 0)
            return "";
        if (startsWith(doc, "%PDF-"))
            return pdf(doc);
        if (startsWith(doc, "PK\u0003\u0004"))
            return office(doc);
        if (startsWith(doc, "{\\rtf"))
            return Rtf.toText(doc);
        String text = decodeText(doc);
        if (looksLikeHtml(text))
            return Html.toText(text);
        return text;
    }

    private static boolean startsWith(byte[] doc, String magic) {
        if (doc.length < magic.length())
            return false;
        for (int i = 0; i < magic.length(); i++)
            if (doc[i] != (byte) magic.charAt(i))
                return false;
        return true;
    }

    // UTF-8 (without its byte-order mark) or, failing that, Latin-1 text;
    // binary data (NUL bytes or mostly control characters) is refused.
    private static String decodeText(byte[] doc) throws UnreadableException {
        int control = 0;
        for (byte b : doc) {
            if (b == 0)
                throw new UnreadableException("binary data");
            if ((b & 0xFF) < 0x20 && b != '\n' && b != '\r' && b != '\t' && b != '\f')
                control++;
        }
        if (control * 10L > doc.length)
            throw new UnreadableException("binary data");
        int start = doc.length >= 3 && (doc[0] & 0xFF) == 0xEF && (doc[1] & 0xFF) == 0xBB && (doc[2] & 0xFF) == 0xBF ? 3 : 0;
        try {
            return StandardCharsets.UTF_8.newDecoder()
                .onMalformedInput(CodingErrorAction.REPORT)
                .onUnmappableCharacter(CodingErrorAction.REPORT)
                .decode(ByteBuffer.wrap(doc, start, doc.length - start))
                .toString();
        } catch (CharacterCodingException e) {
            return new String(doc, StandardCharsets.ISO_8859_1);
        }
    }

    private static boolean looksLikeHtml(String text) {
        int n = Math.min(text.length(), 1024);
        String head = text.substring(0, n).stripLeading().toLowerCase();
        return head.startsWith("<!doctype html") || head.startsWith("<html") || head.contains("<html")
            || (head.startsWith("<") && (head.contains("<body") || head.contains("<head")));
    }

    // pdftotext reads the document from a private temporary file and writes
    // the text to its standard output; the program runs as an argument
    // vector, never through a shell.
    private static String pdf(byte[] doc) throws UnreadableException, IOException {
        Path file = Files.createTempFile("textserver", ".pdf");
        try {
            Files.write(file, doc);
            ProcessBuilder builder = new ProcessBuilder("pdftotext", "-q", "-enc", "UTF-8", file.toString(), "-");
            builder.redirectError(ProcessBuilder.Redirect.DISCARD);
            builder.redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")));
            Process process = builder.start();
            byte[] out;
            try (InputStream in = process.getInputStream()) {
                out = in.readAllBytes();
            }
            try {
                if (!process.waitFor(PDF_TIMEOUT, TimeUnit.SECONDS)) {
                    process.destroyForcibly();
                    throw new UnreadableException("pdftotext took too long");
                }
            } catch (InterruptedException e) {
                process.destroyForcibly();
                Thread.currentThread().interrupt();
                throw new IOException("interrupted");
            }
            if (process.exitValue() != 0)
                throw new UnreadableException("pdftotext failed (exit " + process.exitValue() + ")");
            String text = new String(out, StandardCharsets.UTF_8);
            // pdftotext ends every page with a form feed.
            return text.replace('\f', '\n');
        } finally {
            Files.deleteIfExists(file);
        }
    }

    // DOCX (word/document.xml), the OpenDocument files (content.xml), XLSX
    // (shared strings and worksheets), PPTX (the slides, in their order) and
    // EPUB (its XHTML parts, in the order of their names).
    private static String office(byte[] doc) throws UnreadableException, IOException {
        byte[] docx = null;
        byte[] odf = null;
        byte[] shared = null;
        Map<String, byte[]> sheets = new TreeMap<>();
        Map<Integer, byte[]> slides = new TreeMap<>();
        Map<String, byte[]> pages = new TreeMap<>();
        boolean epub = false;
        try (ZipInputStream zip = new ZipInputStream(new ByteArrayInputStream(doc))) {
            ZipEntry entry;
            while ((entry = zip.getNextEntry()) != null) {
                String name = entry.getName();
                if (name.equals("word/document.xml"))
                    docx = readPart(zip);
                else if (name.equals("content.xml"))
                    odf = readPart(zip);
                else if (name.equals("xl/sharedStrings.xml"))
                    shared = readPart(zip);
                else if (name.startsWith("xl/worksheets/") && name.endsWith(".xml") && name.indexOf('/', 14) < 0)
                    sheets.put(name, readPart(zip));
                else if (name.matches("ppt/slides/slide[0-9]{1,6}\\.xml"))
                    slides.put(Integer.parseInt(name.substring(16, name.length() - 4)), readPart(zip));
                else if (name.equals("mimetype"))
                    epub = new String(readPart(zip), StandardCharsets.US_ASCII).trim().equals("application/epub+zip");
                else if (name.endsWith(".xhtml") || name.endsWith(".html") || name.endsWith(".htm"))
                    pages.put(name, readPart(zip));
            }
        } catch (java.util.zip.ZipException e) {
            throw new UnreadableException("bad ZIP container - " + e.getMessage());
        }
        if (docx != null)
            return Xml.text(docx, Xml.Kind.DOCX);
        if (odf != null)
            return Xml.text(odf, Xml.Kind.ODF);
        if (!slides.isEmpty()) {
            StringBuilder out = new StringBuilder();
            for (byte[] slide : slides.values())
                out.append(Xml.slide(slide));
            return out.toString();
        }
        if (epub) {
            StringBuilder out = new StringBuilder();
            for (byte[] page : pages.values())
                out.append(Html.toText(new String(page, StandardCharsets.UTF_8))).append('\n');
            return out.toString();
        }
        if (!sheets.isEmpty()) {
            List<String> strings = shared != null ? Xml.sharedStrings(shared) : new ArrayList<>();
            StringBuilder out = new StringBuilder();
            for (byte[] sheet : sheets.values())
                out.append(Xml.sheet(sheet, strings));
            return out.toString();
        }
        throw new UnreadableException("ZIP container of an unknown document kind");
    }

    private static byte[] readPart(ZipInputStream zip) throws IOException, UnreadableException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] piece = new byte[65536];
        long total = 0;
        int n;
        while ((n = zip.read(piece)) > 0) {
            total += n;
            if (total > MAX_PART)
                throw new UnreadableException("document part too large");
            out.write(piece, 0, n);
        }
        return out.toByteArray();
    }

    // Text of the XML parts of office documents.
    static final class Xml {
        enum Kind { DOCX, ODF }

        private Xml() {}

        static SAXParser parser() throws UnreadableException {
            try {
                SAXParserFactory factory = SAXParserFactory.newInstance();
                factory.setNamespaceAware(false);
                // No outside entities or document types: a document never
                // makes the server read other files or the network.
                factory.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
                factory.setFeature("http://xml.org/sax/features/external-general-entities", false);
                factory.setFeature("http://xml.org/sax/features/external-parameter-entities", false);
                return factory.newSAXParser();
            } catch (Exception e) {
                throw new UnreadableException("no XML parser - " + e.getMessage());
            }
        }

        static void parse(byte[] xml, DefaultHandler handler) throws UnreadableException, IOException {
            try {
                parser().parse(new InputSource(new ByteArrayInputStream(xml)), handler);
            } catch (SAXException e) {
                throw new UnreadableException("bad XML - " + e.getMessage());
            }
        }

        static String text(byte[] xml, Kind kind) throws UnreadableException, IOException {
            StringBuilder out = new StringBuilder();
            parse(xml, new DefaultHandler() {
                boolean inText;

                @Override
                public void startElement(String uri, String local, String name, Attributes atts) {
                    if (kind == Kind.DOCX) {
                        if (name.equals("w:t"))
                            inText = true;
                        else if (name.equals("w:tab"))
                            out.append('\t');
                        else if (name.equals("w:br") || name.equals("w:cr"))
                            out.append('\n');
                    } else {
                        if (name.equals("text:tab"))
                            out.append('\t');
                        else if (name.equals("text:line-break"))
                            out.append('\n');
                        else if (name.equals("text:s"))
                            out.append(' ');
                    }
                }

                @Override
                public void endElement(String uri, String local, String name) {
                    if (kind == Kind.DOCX) {
                        if (name.equals("w:t"))
                            inText = false;
                        else if (name.equals("w:p"))
                            out.append('\n');
                    } else if (name.equals("text:p") || name.equals("text:h")) {
                        out.append('\n');
                    }
                }

                @Override
                public void characters(char[] ch, int start, int length) {
                    // ODF text is all character data inside the body.
                    if (kind == Kind.ODF || inText)
                        out.append(ch, start, length);
                }
            });
            return out.toString();
        }

        // A slide's text runs (a:t), a line per paragraph (a:p).
        static String slide(byte[] xml) throws UnreadableException, IOException {
            StringBuilder out = new StringBuilder();
            parse(xml, new DefaultHandler() {
                boolean inText;

                @Override
                public void startElement(String uri, String local, String name, Attributes atts) {
                    if (name.equals("a:t"))
                        inText = true;
                    else if (name.equals("a:br"))
                        out.append('\n');
                }

                @Override
                public void endElement(String uri, String local, String name) {
                    if (name.equals("a:t"))
                        inText = false;
                    else if (name.equals("a:p"))
                        out.append('\n');
                }

                @Override
                public void characters(char[] ch, int start, int length) {
                    if (inText)
                        out.append(ch, start, length);
                }
            });
            return out.toString();
        }

        static List<String> sharedStrings(byte[] xml) throws UnreadableException, IOException {
            List<String> strings = new ArrayList<>();
            StringBuilder current = new StringBuilder();
            parse(xml, new DefaultHandler() {
                boolean inText;

                @Override
                public void startElement(String uri, String local, String name, Attributes atts) {
                    if (name.equals("t"))
                        inText = true;
                }

                @Override
                public void endElement(String uri, String local, String name) {
                    if (name.equals("t")) {
                        inText = false;
                    } else if (name.equals("si")) {
                        strings.add(current.toString());
                        current.setLength(0);
                    }
                }

                @Override
                public void characters(char[] ch, int start, int length) {
                    if (inText)
                        current.append(ch, start, length);
                }
            });
            return strings;
        }

        // One line per row, cells separated by tabs: shared strings by
        // their index, inline strings and values as written.
        static String sheet(byte[] xml, List<String> strings) throws UnreadableException, IOException {
            StringBuilder out = new StringBuilder();
            parse(xml, new DefaultHandler() {
                String type;
                boolean inValue;
                boolean firstCell = true;
                final StringBuilder value = new StringBuilder();

                @Override
                public void startElement(String uri, String local, String name, Attributes atts) {
                    if (name.equals("c")) {
                        type = atts.getValue("t");
                        value.setLength(0);
                    } else if (name.equals("v") || name.equals("t")) {
                        inValue = true;
                    }
                }

                @Override
                public void endElement(String uri, String local, String name) {
                    if (name.equals("v") || name.equals("t")) {
                        inValue = false;
                    } else if (name.equals("c")) {
                        String cell = value.toString();
                        if ("s".equals(type)) {
                            try {
                                int index = Integer.parseInt(cell.trim());
                                cell = index >= 0 && index < strings.size() ? strings.get(index) : "";
                            } catch (NumberFormatException e) {
                                cell = "";
                            }
                        }
                        if (!cell.isEmpty()) {
                            if (!firstCell)
                                out.append('\t');
                            out.append(cell);
                            firstCell = false;
                        }
                    } else if (name.equals("row")) {
                        if (!firstCell)
                            out.append('\n');
                        firstCell = true;
                    }
                }

                @Override
                public void characters(char[] ch, int start, int length) {
                    if (inValue)
                        value.append(ch, start, length);
                }
            });
            return out.toString();
        }
    }
}
