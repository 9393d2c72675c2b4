#!/usr/bin/python3
"""The web interface's command editors and result pages in a real browser
(headless Chromium through chromium-driver and Selenium, Debian packages).

One browser session drives, on a small fixture tree: the quick analysis
"Analyze Directory" (then "Analyze Directory 2") and its report page, whose
pie chart draws one slice per row of the hidden "chart_data" table with no
console error; a missing directory refused; a classification run and its
report; a duplicates run with its category filter, an original chosen, a
move action that answers "Please, enter the destination directory." without
a destination, then runs as a task leaving exactly the expected files; the
editors and the options of a command; a search report whose columns are
changed; a stored report exported through a web task and downloaded; a
report deleted; the hosts analysis refusing one host, then, with a report
of a second host, saving a PDF that pdftotext reads. A directory named
"<svg onload=alert(1)>" shows as text everywhere and no script runs; a form
posted from a page of another loopback port and GETs of the former
state-changing links change nothing. A screenshot of each page goes to the
artefacts directory.

    python3 tests/hbkserver/web/browser_results_test.py build/release/bin [ARTEFACTS]
"""
import http.server
import json
import os
import re
import secrets
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import Server, free_port, web_login_file  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.common.exceptions import (NoAlertPresentException, NoSuchElementException,  # noqa: E402
                                        StaleElementReferenceException, WebDriverException)
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402

MARKUP = "<svg onload=alert(1)>"
LONG_NAME = ("Quarterly statements, audit working papers and correspondence with the auditors "
             "of every subsidiary 2019-2026")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def files_under(root):
    found = set()
    for directory, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(directory, name), root))
    return found


def main():
    bin_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/bin")
    artefacts = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/web-results-screenshots")
    os.makedirs(artefacts, exist_ok=True)
    places = tempfile.mkdtemp(prefix="hbk-webres-")
    env = dict(os.environ)
    env.update({"XDG_CONFIG_HOME": places + "/config", "HOME": places + "/home",
                "HARBROOK_STATE_DIR": places + "/state", "HARBROOK_CONF_DIR": places + "/conf",
                "HARBROOK_KEY_FILE": places + "/conf/key", "HARBROOK_BIND_ADDRESS": "127.0.0.1"})
    for sub in ("conf", "home", "config/Harbrook", "moved"):
        os.makedirs(os.path.join(places, sub), exist_ok=True)
    with open(places + "/conf/key", "w") as key:
        key.write(secrets.token_hex(16) + "\n")
    os.chmod(places + "/conf/key", 0o600)
    tree = places + "/tree"
    write(tree + "/docs/a.txt", b"a" * 100)
    write(tree + "/docs/b.pdf", b"b" * 2000)
    write(tree + "/" + MARKUP + "/c.txt", b"c" * 300)
    # A name longer than the chart's width: its legend line wraps, never cut.
    write(tree + "/" + LONG_NAME + "/minutes.log", b"m" * 200)
    dups = tree + "/dups"
    write(dups + "/one/x.bin", b"x" * 5000)
    write(dups + "/two/x.bin", b"x" * 5000)
    write(dups + "/one/y.dat", b"y" * 4000)
    write(dups + "/two/y.dat", b"y" * 4000)
    # The copies in "two" are the newer ones.
    old = time.time() - 86400
    for name in ("one/x.bin", "one/y.dat"):
        os.utime(dups + "/" + name, (old, old))
    moved = places + "/moved"
    search_xml = places + "/search.xml"
    with open(search_xml, "w") as out:
        out.write("<search name='Text Files'><inputs mode='SAVED-LIST'><dir>%s</dir></inputs>"
                  "<rules logic='OR'><extension>txt</extension></rules></search>\n" % tree.replace("&", "&amp;"))
    subprocess.run([os.path.join(bin_dir, "harbrook"), "-import_command", "-xml", search_xml], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    web_login_file(places + "/config/Harbrook/web_login", "webadmin", "Pa55 word", 1000)

    control_port, web_port = free_port(), free_port()
    server = Server(bin_dir, env, control_port, web_port)
    server.start()
    base = "http://127.0.0.1:%d/" % web_port

    # A page of another origin (a second loopback port) that posts a form to
    # the server as soon as it loads.
    forged = {"html": ""}

    class Forger(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            body = forged["html"].encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    forger = http.server.HTTPServer(("127.0.0.1", 0), Forger)
    threading.Thread(target=forger.serve_forever, daemon=True).start()
    forger_base = "http://127.0.0.1:%d/" % forger.server_address[1]

    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,1000"):
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = webdriver.chrome.service.Service("/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    shots = []

    def console_errors():
        # A build without network access has no chart library to serve: its
        # missing file is no fault of the page.
        return [entry for entry in driver.get_log("browser")
                if entry["level"] == "SEVERE" and "chart.umd.js" not in entry.get("message", "")]

    def shot(name):
        path = os.path.join(artefacts, "%02d-%s.png" % (len(shots) + 1, name))
        driver.save_screenshot(path)
        shots.append(path)
        try:
            alert = driver.switch_to.alert
            raise AssertionError("a script ran on %s: %s" % (name, alert.text))
        except NoAlertPresentException:
            pass
        errors = console_errors()
        assert not errors, "console errors on %s: %s" % (name, errors)

    def wait(condition, seconds=30):
        def settled(_):
            # A page that polls replaces its nodes; chromedriver may report a
            # node replaced between the lookup and the read as an inspector
            # error instead of a stale element: look again.
            try:
                return condition()
            except WebDriverException as error:
                if "does not belong to the document" in str(error):
                    return False
                raise
        WebDriverWait(driver, seconds, poll_frequency=0.1,
                      ignored_exceptions=(NoSuchElementException, StaleElementReferenceException)).until(settled)

    def href_of(xpath, seconds=30):
        # The address of the first link the page shows; a page that polls may
        # be replaced between finding the link and reading it: look again.
        found = []
        wait(lambda: found.append(driver.find_element(By.XPATH, xpath).get_attribute("href")) or True, seconds)
        return found[-1]

    def button(label):
        return driver.find_element(By.XPATH, "//input[@value='%s']" % label)

    def gone(element):
        try:
            element.is_enabled()
            return False
        except StaleElementReferenceException:
            return True

    def click_to_reload(element, title):
        # A click that submits the page: the old page is still there (with
        # the same title) until the new one replaces it.
        element.click()
        wait(lambda: gone(element))
        wait(lambda: title in driver.title)

    def text():
        return driver.find_element(By.TAG_NAME, "body").text

    def go(page):
        driver.get(base + page + ("&" if "?" in page else "?") + "sid=" + session)

    def cookie():
        return "hbk_sid=" + driver.get_cookie("hbk_sid")["value"]

    def fetch(address, data=None):
        request = urllib.request.Request(base + address, data=data, headers={"Cookie": cookie()})
        with urllib.request.urlopen(request, timeout=30) as reply:
            return reply.read()

    def chart_check(name):
        # One slice per row of the hidden table, drawn by the chart library.
        rows = len(driver.find_elements(By.XPATH, "//table[@id='chart_data']//tr"))
        assert rows > 0, driver.page_source
        # A build without network access has no chart library: the page then
        # keeps its table alone.
        if driver.execute_script("return typeof Chart === 'undefined';"):
            print("%s: no chart library served; the table alone is checked" % name)
        else:
            slices = driver.execute_script(
                "var c = document.querySelector('canvas'); var chart = c && Chart.getChart(c);"
                "return chart ? chart.data.datasets[0].data.length : -1;")
            assert slices == rows, "%s: %d slices for %d rows" % (name, slices, rows)
            # Every label whole in the legend, which lies inside the window.
            labels = [cell.get_attribute("textContent") for cell in
                      driver.find_elements(By.XPATH, "//table[@id='chart_data']//tr/td[1]")]
            items = driver.find_elements(By.XPATH, "//ul[@class='chart_legend']/li")
            assert [item.get_attribute("textContent") for item in items] == labels, (name, labels)
            width = driver.execute_script("return window.innerWidth;")
            for item in items:
                rect = item.rect
                assert rect["x"] >= 0 and rect["x"] + rect["width"] <= width, (name, item.text, rect, width)
                assert driver.execute_script("return arguments[0].scrollWidth <= arguments[0].clientWidth;", item), \
                    (name, item.text)
        shot(name)

    def quick(page, field, value, submit):
        go(page)
        Select(driver.find_element(By.ID, field + "_locations_mode")).select_by_value("1")
        driver.find_element(By.ID, field + "_locations_value").send_keys(value)
        shot(page + "-form")
        button(submit).click()

    def login():
        driver.get(base + "login")
        driver.find_element(By.NAME, "username").send_keys("webadmin")
        driver.find_element(By.NAME, "password").send_keys("Pa55 word")
        button("Login").click()
        wait(lambda: "status?sid=" in driver.current_url)
        return re.search(r"sid=([0-9a-f]{32})", driver.current_url).group(1)

    def wait_completed():
        wait(lambda: "command?sid=" in driver.current_url)
        wait(lambda: driver.find_element(By.ID, "status_text").text in ("Completed", "Completed With Errors"), 60)
        return re.search(r"cid=(\d+)", driver.current_url).group(1)

    session = ""
    try:
        session = login()

        # The quick analysis and its report.
        quick("analyze", "analyze", tree, "Analyze")
        analyze_cid = wait_completed()
        assert "Analyze Directory" in text()
        shot("analyze-command")
        go("command_results?cid=" + analyze_cid)
        assert MARKUP in text(), text()
        chart_check("analyze-report")
        driver.find_element(By.LINK_TEXT, MARKUP).click()
        wait(lambda: "tid=" in driver.current_url)
        assert MARKUP in driver.title
        chart_check("analyze-report-markup-directory")
        Select(driver.find_element(By.ID, "chart_mode")).select_by_value("2")
        wait(lambda: Select(driver.find_element(By.ID, "chart_mode")).first_selected_option.get_attribute("value")
             == "2")
        assert "1 File - c.txt" in driver.page_source
        chart_check("analyze-report-files")
        quick("analyze", "analyze", tree + "/docs", "Analyze")
        wait_completed()
        assert "Analyze Directory 2" in text(), text()
        # A missing directory creates nothing.
        quick("analyze", "analyze", tree + "/missing", "Analyze")
        wait(lambda: "One or more of the specified directories does not exist." in text())
        shot("analyze-missing")
        go("status")
        assert "Analyze Directory 3" not in text()

        # The analysis command's editor and options.
        go("edit_command?cid=" + analyze_cid)
        assert driver.find_element(By.NAME, "process_dirs").get_attribute("value") == tree
        shot("edit-analysis")
        go("edit_command_options?cid=" + analyze_cid)
        history = driver.find_element(By.NAME, "report_history")
        history.clear()
        history.send_keys("0")
        shot("edit-analysis-options")
        button("Save").click()
        wait(lambda: "edit_command?" in driver.current_url)
        go("edit_command_options?cid=" + analyze_cid)
        assert driver.find_element(By.NAME, "report_history").get_attribute("value") == "10"

        # Classification.
        quick("classify", "classify", tree, "Classify")
        classify_cid = wait_completed()
        go("command_results?cid=" + classify_cid)
        chart_check("classify-report")
        go("edit_command?cid=" + classify_cid)
        shot("edit-classification")

        # Duplicates: the filter, the original, the move.
        quick("duplicates", "duplicates", dups, "Search")
        dup_cid = wait_completed()
        go("command_results?cid=" + dup_cid)
        assert "2 Duplicate Files Sets" in driver.title, driver.title
        shot("duplicates-report")
        Select(driver.find_element(By.NAME, "filter_mode")).select_by_value("0")
        wait(lambda: len(driver.find_elements(By.NAME, "filters")) > 0)
        for box in driver.find_elements(By.NAME, "filters"):
            if box.get_attribute("value").startswith("BIN"):
                box.click()
        button("Set Filter").click()
        wait(lambda: "Filter Active" in driver.title)
        assert "1 Duplicate Files Set - Filter Active" in driver.title, driver.title
        shot("duplicates-filtered")
        button("Clear Filter").click()
        wait(lambda: "Filter Active" not in driver.title)
        # The set of x.bin: make the older copy's twin the original, then
        # back, by the forms of the set page.
        driver.find_element(By.PARTIAL_LINK_TEXT, "x.bin").click()
        wait(lambda: "view_dup_set" in driver.current_url)
        shot("duplicates-set")
        driver.find_element(By.XPATH, "//button[starts-with(@id,'original_')]").click()
        wait(lambda: "view_dup_set" in driver.current_url)
        shot("duplicates-set-original")
        locked = driver.find_element(By.XPATH, "//img[@title='Original File']/ancestor::tr").text
        assert "/two/x.bin" in locked, locked
        driver.find_element(By.XPATH, "//button[starts-with(@id,'original_')]").click()
        wait(lambda: "/one/x.bin" in driver.find_element(By.XPATH,
                                                          "//img[@title='Original File']/ancestor::tr").text)
        button("Close").click()
        button("Select Actions").click()
        wait(lambda: "select_dup_removal_actions" in driver.current_url)
        actions_page = driver.current_url
        Select(driver.find_element(By.ID, "action_type")).select_by_value("3")
        shot("duplicates-select-actions")
        button("Select").click()
        wait(lambda: "Please, enter the destination directory." in text())
        shot("duplicates-no-destination")
        driver.get(actions_page)
        Select(driver.find_element(By.ID, "action_type")).select_by_value("3")
        driver.find_element(By.ID, "action_value").send_keys(moved)
        button("Select").click()
        wait(lambda: "view_report" in driver.current_url)
        button("Execute Actions").click()
        wait(lambda: "2 Duplicate Files, 8.79 KB Selected For Removal" in text())
        shot("duplicates-confirm")
        button("Remove").click()
        wait(lambda: "task?sid=" in driver.current_url)
        wait(lambda: driver.find_element(By.ID, "task_status").text == "Completed", 60)
        shot("duplicates-task")
        left = files_under(dups)
        assert left == {"one/x.bin", "one/y.dat"}, left
        assert files_under(moved) == {"x.bin", "y.dat"}, files_under(moved)

        # The search report and its columns.
        go("status")
        driver.find_element(By.LINK_TEXT, "Text Files").click()
        wait(lambda: "command?sid=" in driver.current_url)
        search_cid = re.search(r"cid=(\d+)", driver.current_url).group(1)
        driver.find_element(By.ID, "start").click()
        wait_completed()
        go("command_results?cid=" + search_cid)
        assert "2 Results, 400 Bytes" in driver.title, driver.title
        shot("search-report")
        button("View").click()
        wait(lambda: "search_columns" in driver.current_url)
        for box in driver.find_elements(By.NAME, "cols"):
            if box.is_selected() != (box.get_attribute("value") == "4"):
                box.click()
        shot("search-columns")
        button("Save").click()
        wait(lambda: "view_report" in driver.current_url)
        headings = [cell.text for cell in driver.find_elements(By.XPATH, "//table[@class='search_results']//th")]
        assert headings == ["Name", "Directory", "Size"], headings
        driver.find_element(By.PARTIAL_LINK_TEXT, "a.txt").click()
        wait(lambda: "search_result" in driver.current_url)
        assert "100 Bytes" in text()
        shot("search-result")

        # The file search editor and its rules: a nested list of a size rule
        # and an attribute rule (chosen on its page), a category rule (its
        # page filled by the script), saved and read back unchanged; a rule
        # deleted through its confirmation.
        go("edit_command?cid=" + search_cid)
        assert "Edit File Search Command" in text() and "Extension" in text(), text()
        shot("search-editor")
        button("Add Rule").click()
        wait(lambda: "add_command_rule" in driver.current_url)
        Select(driver.find_element(By.ID, "rule_type")).select_by_value("0")
        wait(lambda: driver.find_element(By.ID, "select_rule_value").is_displayed())
        shot("rule-add-nested")
        driver.find_element(By.ID, "select_rule_value").click()
        wait(lambda: "edit_command_rules" in driver.current_url and "No file matching rules" in text())
        nested_page = driver.current_url
        button("Add Rule").click()
        wait(lambda: "add_command_rule" in driver.current_url)
        Select(driver.find_element(By.ID, "rule_type")).select_by_value("7")
        Select(driver.find_element(By.ID, "rule_operator")).select_by_value("5")
        wait(lambda: driver.find_element(By.ID, "v2_row").is_displayed())
        assert driver.find_element(By.ID, "v1_label").text == "From:"
        driver.find_element(By.ID, "rule_value").send_keys("150")
        driver.find_element(By.ID, "second_value").send_keys("2500")
        Select(driver.find_element(By.ID, "rule_units")).select_by_value("0")
        shot("rule-size")
        button("Save").click()
        wait(lambda: driver.current_url == nested_page)
        button("Add Rule").click()
        wait(lambda: "add_command_rule" in driver.current_url)
        Select(driver.find_element(By.ID, "rule_type")).select_by_value("11")
        driver.find_element(By.ID, "select_rule_value").click()
        wait(lambda: "Select File Attributes" in text())
        shot("rule-attributes")
        attributes_page = driver.find_element(By.ID, "attributes_form").get_attribute("action")
        button("Save").click()
        wait(lambda: "Select at least one file attribute." in text())
        driver.get(attributes_page)
        wait(lambda: "Select File Attributes" in text())
        driver.find_element(By.XPATH, "//input[@name='attr' and @value='1']").click()
        button("Save").click()
        wait(lambda: "edit_command_rule" in driver.current_url)
        assert driver.find_element(By.ID, "rule_value").get_attribute("value") == "READONLY"
        button("Save").click()
        wait(lambda: driver.current_url == nested_page)
        Select(driver.find_element(By.NAME, "rules_logic")).select_by_value("0")
        shot("rules-nested")
        button("Save").click()
        wait(lambda: "edit_command_rules" in driver.current_url and driver.current_url != nested_page)
        button("Add Rule").click()
        wait(lambda: "add_command_rule" in driver.current_url)
        Select(driver.find_element(By.ID, "rule_type")).select_by_value("14")
        driver.find_element(By.ID, "select_rule_value").click()
        wait(lambda: "Select File Category" in text())
        wait(lambda: len(driver.find_elements(By.XPATH, "//select[@id='category_1']/option")) > 1)
        Select(driver.find_element(By.ID, "category_1")).select_by_index(1)
        category = Select(driver.find_element(By.ID, "category_1")).first_selected_option.text
        shot("rule-category")
        button("Save").click()
        wait(lambda: "edit_command_rule" in driver.current_url)
        assert driver.find_element(By.ID, "rule_value").get_attribute("value") == category
        button("Save").click()
        wait(lambda: "Categorized As - " + category in text())
        before = driver.find_element(By.CLASS_NAME, "rules").text
        assert "2 - Nested File Matching Rules" in before, before
        shot("rules-root")
        button("Save").click()
        wait(lambda: "edit_command?" in driver.current_url)
        shot("search-editor-rules")
        # Read back from the stored command.
        driver.find_element(By.XPATH, "//input[@value='Cancel']").click()
        go("edit_command_rules?cid=" + search_cid)
        assert driver.find_element(By.CLASS_NAME, "rules").text == before, driver.find_element(By.CLASS_NAME,
                                                                                              "rules").text
        driver.find_element(By.XPATH, "//td[contains(.,'Nested File Matching Rules')]/..//a[@title='Edit Rule']").click()
        wait(lambda: "OR" in Select(driver.find_element(By.NAME, "rules_logic")).first_selected_option.text)
        nested = driver.find_element(By.CLASS_NAME, "rules").text
        assert "150" in nested and "2500" in nested and "READONLY" in nested, nested
        # The delete link asks first; its GET changes nothing.
        go("edit_command_rules?cid=" + search_cid)
        driver.find_element(By.XPATH, "//td[contains(.,'Categorized As')]/..//a[@title='Delete Rule']").click()
        wait(lambda: "Are you sure you would like to delete the rule?" in text())
        shot("rule-delete")
        driver.back()
        assert "Categorized As" in driver.find_element(By.CLASS_NAME, "rules").text
        driver.find_element(By.XPATH, "//td[contains(.,'Categorized As')]/..//a[@title='Delete Rule']").click()
        wait(lambda: "Are you sure" in text())
        button("Yes").click()
        wait(lambda: "edit_command_rules" in driver.current_url)
        assert "Categorized As" not in driver.find_element(By.CLASS_NAME, "rules").text
        # A rule id of markup is shown as text.
        go("edit_command_rules?cid=%s&rid=%s" % (search_cid, urllib.parse.quote('"><script>alert(1)</script>')))
        assert '"><script>alert(1)</script>' in text(), text()
        shot("rules-markup-id")

        # The stored reports: export through a web task, delete.
        go("view_reports")
        shot("reports")
        first = driver.find_element(By.XPATH, "//a[starts-with(@href,'view_report?')]")
        rid = re.search(r"rid=(\d+)", first.get_attribute("href")).group(1)
        go("save_report?rid=" + rid)
        Select(driver.find_element(By.NAME, "report_format")).select_by_value("0")
        shot("save-report")
        button("Save").click()
        wait(lambda: "wtask?sid=" in driver.current_url)
        link = href_of("//a[contains(@href,'reports/')]", 60)
        shot("save-report-task")
        exported = fetch(link[len(base):]).decode("utf-8", "replace")
        assert "<html" in exported.lower(), exported[:200]

        # Forged posts from another origin and GETs of the former links
        # change nothing.
        token = re.search(r"name='token' value='([^']+)'",
                          fetch("delete_report?sid=%s&rid=%s" % (session, rid)).decode()).group(1)
        forged["html"] = ("<html><body onload='document.forms[0].submit()'><form method='POST' "
                          "action='%sdelete_report?sid=%s&rid=%s'><input name='token' value='%s'></form>"
                          "</body></html>" % (base, session, rid, token))
        driver.get(forger_base)
        # The forged form posts itself on load: done once the browser shows
        # the server's answer to it.
        wait(lambda: driver.current_url.startswith(base))
        driver.get_log("browser")
        go("view_reports")
        assert ("rid=%s'" % rid) in driver.page_source.replace('"', "'"), "a forged post deleted the report"
        for address in ("delete_report?rid=" + rid, "clear_dup_removal_actions?rid=0",
                        "set_dup_original_file?rid=0&id=0&fid=0", "delete_reports"):
            go(address)
        go("view_reports")
        assert ("rid=%s'" % rid) in driver.page_source.replace('"', "'"), "a GET deleted the report"
        go("delete_report?rid=" + rid)
        shot("delete-report")
        button("Yes").click()
        wait(lambda: "view_reports" in driver.current_url)
        assert ("rid=%s'" % rid) not in driver.page_source.replace('"', "'")

        # The hosts analysis: one host is refused.
        button("Analyze").click()
        wait(lambda: "Analyze Disk Space Usage Reports" in text())
        shot("analyze-reports-form")
        button("Analyze").click()
        wait(lambda: "There are not enough reports to perform the hosts analysis." in text())
        shot("hosts-one-host")

        # A second host's report: the same server started once under
        # another host name (a UTS namespace of its own) analyses a directory.
        driver.get("about:blank")
        driver.get_log("browser")
        server.stop()
        probe = subprocess.run(["unshare", "--uts", "true"], capture_output=True)
        if probe.returncode != 0:
            print("two-host analysis skipped: unshare --uts is not permitted here")
            print("browser results test passed; %d screenshots in %s" % (len(shots), artefacts))
            return
        other = Server(bin_dir, env, control_port, web_port)
        other.args = ["unshare", "--uts", "sh", "-c", 'hostname nas-two && exec "$0" "$@"'] + server.args
        other.start()
        try:
            session = login()
            quick("analyze", "analyze", tree + "/docs", "Analyze")
            wait_completed()
        finally:
            # Leave the polling status page before its server goes, and drop
            # what the browser logged about that server.
            driver.get("about:blank")
            driver.get_log("browser")
            other.stop()
        server.output = ""
        server.start()
        session = login()
        go("view_reports")
        button("Analyze").click()
        wait(lambda: "Analyze Disk Space Usage Reports" in text())
        button("Analyze").click()
        wait(lambda: "Disk Space Usage Per Host" in driver.title)
        chart_check("hosts-analysis")
        # Unchecking every host clears the selection.
        for box in driver.find_elements(By.NAME, "selected_hosts"):
            click_to_reload(driver.find_element(By.XPATH, "//input[@name='selected_hosts' and @checked]"),
                            "Disk Space Usage Per Host")
        assert not driver.find_elements(By.XPATH, "//input[@name='selected_hosts' and @checked]")
        shot("hosts-none-selected")
        click_to_reload(driver.find_elements(By.NAME, "selected_hosts")[0], "Disk Space Usage Per Host")
        click_to_reload(driver.find_elements(By.NAME, "selected_hosts")[1], "Disk Space Usage Per Host")
        button("Save").click()
        wait(lambda: "Hosts Analysis Report" in text())
        shot("hosts-pdf")
        link = href_of("//a[contains(@href,'reports/')]")
        pdf = fetch(link[len(base):])
        path = places + "/hosts.pdf"
        with open(path, "wb") as out:
            out.write(pdf)
        words = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True, check=True).stdout
        assert "Disk Space Usage Per Host" in words and "nas-two" in words, words
        print("browser results test passed; %d screenshots in %s" % (len(shots), artefacts))
    finally:
        driver.quit()
        server.stop()
        forger.shutdown()


if __name__ == "__main__":
    main()
