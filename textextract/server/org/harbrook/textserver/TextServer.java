// The Harbrook text-extraction server: a small HTTP server that answers
// "PUT /tika" with the plain text of the document sent (plain text, HTML,
// PDF through pdftotext, DOCX, ODT and XLSX) as a chunked reply, 422 for a
// document it cannot read, and "GET /version" with its version text.
//
// Options: -h <address to bind> (default 127.0.0.1), -port <port> (default
// 9998), -threads <worker threads>. Status lines go to standard output, each
// starting with its level ("INFO", "WARN", "ERROR").
package org.harbrook.textserver;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

public final class TextServer {
    static final String VERSION = "Harbrook Text Server 1.0";
    // The largest document accepted (bytes).
    static final long MAX_DOCUMENT = 1L << 30;

    private TextServer() {}

    public static void main(String[] args) {
        String host = "127.0.0.1";
        int port = 9998;
        int threads = Math.max(4, 2 * Runtime.getRuntime().availableProcessors());
        for (int i = 0; i < args.length; i++) {
            String a = args[i];
            boolean hasValue = i + 1 < args.length;
            if ((a.equals("-h") || a.equals("--host")) && hasValue) {
                host = args[++i];
            } else if ((a.equals("-p") || a.equals("-port") || a.equals("--port")) && hasValue) {
                port = parseNumber(args[++i], 1, 65535, "port");
            } else if (a.equals("-threads") && hasValue) {
                threads = parseNumber(args[++i], 1, 256, "thread count");
            } else {
                System.out.println("ERROR Unknown option - " + a);
                System.exit(2);
            }
        }
        HttpServer server;
        try {
            server = HttpServer.create(new InetSocketAddress(host, port), 64);
        } catch (IOException e) {
            System.out.println("ERROR Cannot listen on " + host + ":" + port + " - " + e.getMessage());
            System.exit(1);
            return;
        }
        ExecutorService pool = Executors.newFixedThreadPool(threads, r -> {
            Thread t = new Thread(r, "text-worker");
            t.setDaemon(true);
            return t;
        });
        server.setExecutor(pool);
        server.createContext("/tika", TextServer::handleTika);
        server.createContext("/version", TextServer::handleVersion);
        server.createContext("/", ex -> reply(ex, 404, null));
        server.start();
        System.out.println("INFO Started " + VERSION + " on " + host + ":" + port);
        System.out.flush();
        watchParent();
    }

    // The server belongs to the process that started it: when that one is
    // gone (killed without stopping its servers), the server ends too, so
    // that no orphan keeps the data port.
    private static void watchParent() {
        ProcessHandle parent = ProcessHandle.current().parent().orElse(null);
        if (parent == null)
            return;
        Thread watcher = new Thread(() -> {
            while (parent.isAlive()) {
                try {
                    Thread.sleep(500);
                } catch (InterruptedException e) {
                    return;
                }
            }
            System.out.println("INFO Parent process ended, stopping");
            System.exit(0);
        }, "parent-watch");
        watcher.setDaemon(true);
        watcher.start();
    }

    private static int parseNumber(String text, int min, int max, String what) {
        try {
            int v = Integer.parseInt(text);
            if (v >= min && v <= max)
                return v;
        } catch (NumberFormatException e) {
            // reported below
        }
        System.out.println("ERROR Invalid " + what + " - " + text);
        System.exit(2);
        return 0;
    }

    private static void handleVersion(HttpExchange ex) throws IOException {
        try (ex) {
            drain(ex.getRequestBody());
            if (!ex.getRequestMethod().equals("GET")) {
                reply(ex, 405, null);
                return;
            }
            ex.getResponseHeaders().set("Connection", "close");
            reply(ex, 200, VERSION.getBytes(StandardCharsets.UTF_8));
        }
    }

    private static void handleTika(HttpExchange ex) throws IOException {
        try (ex) {
            if (!ex.getRequestMethod().equals("PUT") || !ex.getRequestURI().getPath().equals("/tika")) {
                drain(ex.getRequestBody());
                reply(ex, 405, null);
                return;
            }
            byte[] document = readBody(ex);
            if (document == null) {
                ex.getResponseHeaders().set("Connection", "close");
                reply(ex, 413, null);
                return;
            }
            String text;
            try {
                text = Extractor.extract(document);
            } catch (Extractor.UnreadableException e) {
                System.out.println("WARN Cannot read document (" + document.length + " bytes) - " + e.getMessage());
                reply(ex, 422, null);
                return;
            } catch (RuntimeException | IOException e) {
                System.out.println("ERROR Text extraction failed - " + e);
                reply(ex, 500, null);
                return;
            }
            byte[] body = text.getBytes(StandardCharsets.UTF_8);
            ex.getResponseHeaders().set("Content-Type", "text/plain; charset=UTF-8");
            if (body.length == 0) {
                ex.sendResponseHeaders(200, -1);
                return;
            }
            // Length 0: the reply is sent chunked.
            ex.sendResponseHeaders(200, 0);
            try (OutputStream out = ex.getResponseBody()) {
                out.write(body);
            }
        }
    }

    // The whole request body, or null when it is larger than the limit.
    private static byte[] readBody(HttpExchange ex) throws IOException {
        String declared = ex.getRequestHeaders().getFirst("Content-Length");
        if (declared != null) {
            try {
                if (Long.parseLong(declared.trim()) > MAX_DOCUMENT)
                    return null;
            } catch (NumberFormatException e) {
                return null;
            }
        }
        InputStream in = ex.getRequestBody();
        java.io.ByteArrayOutputStream buffer = new java.io.ByteArrayOutputStream();
        byte[] piece = new byte[65536];
        long total = 0;
        int n;
        while ((n = in.read(piece)) > 0) {
            total += n;
            if (total > MAX_DOCUMENT)
                return null;
            buffer.write(piece, 0, n);
        }
        return buffer.toByteArray();
    }

    private static void drain(InputStream in) throws IOException {
        byte[] piece = new byte[8192];
        while (in.read(piece) > 0) {
            // discarded
        }
    }

    private static void reply(HttpExchange ex, int code, byte[] body) throws IOException {
        if (body == null || body.length == 0) {
            ex.sendResponseHeaders(code, -1);
            return;
        }
        ex.sendResponseHeaders(code, body.length);
        try (OutputStream out = ex.getResponseBody()) {
            out.write(body);
        }
    }
}
