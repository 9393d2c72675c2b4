#!/usr/bin/env bash
# Text search inside documents: a text rule for one word over generated
# documents (text, HTML, PDF, DOCX; a quarter each, half of them holding
# the word) through the client manager and the service host's Java servers
# (1, 2 and 4 servers, two searching threads per server), beside a shell
# loop of `curl -T` against one server and beside `pdftotext` plus `grep`
# on the PDFs. Every way's list of matching files is checked equal first.
# Goal: 4 servers at least 3 times the curl loop's speed.
# Usage: bench/run_textx.sh [FILES]   (2000 by default)
# HBK_BUILD names the build tree (build/release by default); it is not built.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-2000}
source bench/common.sh
bench_program bench_textx >/dev/null
bench_program textsvchost >/dev/null
build=$HBK_BUILD_DIR
[ -f "$build/bin/harbrook-textserver.jar" ] || { echo "no harbrook-textserver.jar in $build/bin (build the target textserver)" >&2; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/hbk_textx_XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$dir"
}
trap cleanup EXIT

python3 - "$dir/docs" "$files" <<'PY'
import os, random, sys, zipfile
out, count = sys.argv[1], int(sys.argv[2])
os.makedirs(out)
rng = random.Random(7)
words = ("harbour river stone window garden paper engine silver market winter orchard lantern "
         "meadow copper signal harvest").split()

def text(holds):
    body = [" ".join(rng.choice(words) for _ in range(12)) for _ in range(40)]
    if holds:
        body[rng.randrange(len(body))] += " crane"
    return body

def pdf(lines, path):
    content = "BT /F1 10 Tf 40 800 Td 12 TL\n" + "".join(f"({l}) '\n" for l in lines) + "ET"
    objs = ["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> "
            "/Contents 4 0 R >>",
            f"<< /Length {len(content)} >>\nstream\n{content}\nendstream",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    data, offsets = b"%PDF-1.4\n", []
    for i, o in enumerate(objs, 1):
        offsets.append(len(data))
        data += f"{i} 0 obj\n{o}\nendobj\n".encode()
    xref = len(data)
    data += f"xref\n0 {len(objs) + 1}\n0000000000 65535 f \n".encode()
    data += "".join(f"{o:010d} 00000 n \n" for o in offsets).encode()
    data += f"trailer\n<< /Size {len(objs) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    open(path, "wb").write(data)

def docx(lines, path):
    body = "".join(f"<w:p><w:r><w:t>{l}</w:t></w:r></w:p>" for l in lines)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr("word/document.xml",
                   '<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/'
                   f'2006/main"><w:body>{body}</w:body></w:document>')

for i in range(count):
    kind = ("txt", "html", "pdf", "docx")[i % 4]
    lines = text(i % 8 < 4)
    path = os.path.join(out, f"doc{i:05d}.{kind}")
    if kind == "txt":
        open(path, "w").write("\n".join(lines))
    elif kind == "html":
        open(path, "w").write("<html><body>" + "".join(f"<p>{l}</p>" for l in lines) + "</body></html>")
    elif kind == "pdf":
        pdf(lines, path)
    else:
        docx(lines, path)
PY

free_port() { python3 tests/support/loopback_port.py; }
jar=$dir/root/bin/harbrook-textserver.jar
mkdir -p "$dir/root/bin" "$dir/etc"
cp "$build/bin/harbrook-textserver.jar" "$jar"
# The host's settings: its root directory holds the JAR.
"$build/bin/bench_textx" --host-config "$dir/etc/textsvchost.qly" --root "$dir/root"
control=$(free_port)
HARBROOK_CONF_DIR=$dir/etc XDG_CONFIG_HOME=$dir/xdg "$build/bin/textsvchost" --port "$control" >"$dir/host.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "listening on port" "$dir/host.log" && break; sleep 0.1; done

declare -A seconds
for n in 1 2 4; do
    data=$(free_port)
    line=$("$build/bin/bench_textx" --dir "$dir/docs" --control-port "$control" --data-port "$data" --jar "$jar" \
           --servers "$n" --list "$dir/ours$n.txt" 2>>"$dir/bench.log")
    seconds[$n]=$(awk '{print $8}' <<<"$line")
    echo "manager, $n server(s): $line"
done

# One server started by hand, and a shell loop of curl uploads.
port=$(free_port)
java -Xshare:auto -Xmx512m -jar "$jar" -h 127.0.0.1 -port "$port" >"$dir/java.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "INFO Started" "$dir/java.log" && break; sleep 0.1; done
start=$(date +%s.%N)
for f in "$dir"/docs/*; do
    if curl -s -T "$f" "http://127.0.0.1:$port/tika" | grep -q crane; then echo "$f"; fi
done | sort >"$dir/curl.txt"
end=$(date +%s.%N)
curl_s=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
echo "curl -T loop, 1 server: matches $(wc -l <"$dir/curl.txt") seconds $curl_s"

start=$(date +%s.%N)
for f in "$dir"/docs/*.pdf; do
    if pdftotext -q "$f" - | grep -q crane; then echo "$f"; fi
done | sort >"$dir/pdftotext.txt"
end=$(date +%s.%N)
pdf_s=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
echo "pdftotext | grep on the PDFs: matches $(wc -l <"$dir/pdftotext.txt") seconds $pdf_s"

for n in 1 2 4; do
    cmp -s "$dir/ours$n.txt" "$dir/curl.txt" || { echo "MISMATCH: $n server(s) and the curl loop differ"; exit 1; }
done
grep '\.pdf$' "$dir/ours1.txt" | cmp -s - "$dir/pdftotext.txt" || { echo "MISMATCH: PDFs differ from pdftotext"; exit 1; }
echo "lists equal; speed-up over the curl loop: 1 server $(awk -v a="$curl_s" -v b="${seconds[1]}" 'BEGIN{printf "%.2f", a/b}'), 2 servers $(awk -v a="$curl_s" -v b="${seconds[2]}" 'BEGIN{printf "%.2f", a/b}'), 4 servers $(awk -v a="$curl_s" -v b="${seconds[4]}" 'BEGIN{printf "%.2f", a/b}')"
