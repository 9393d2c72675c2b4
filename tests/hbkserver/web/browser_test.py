#!/usr/bin/python3
"""The web interface in a real browser (headless Chromium through
chromium-driver and Selenium, all Debian packages).

Runs the built hbkserver on loopback ports with a private set of places,
logs in, follows a disk space analysis on the command page until it shows
"Completed" without a reload, changes an advanced option and finds it kept
after the server's restart and after a new start of the program, adds,
renames and deletes a command, checks that a command named
"<img src=x onerror=alert(1)>" shows as text with no script run, and logs
out (Back then shows "Session ID is invalid."). A screenshot of each page
goes to the artefacts directory.

    apt-get install chromium chromium-driver python3-selenium
    python3 tests/hbkserver/web/browser_test.py build/release/bin [ARTEFACTS]
"""
import hashlib
import hmac
import os
import re
import secrets
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../support"))
from loopback_port import free_port  # noqa: E402

SCRIPT_NAME = "<img src=x onerror=alert(1)>"


def web_login_file(path, name, password, iterations=600000):
    """The web login file: the name and a PBKDF2-SHA256 verifier."""
    salt = secrets.token_bytes(16)
    salted = hashlib.pbkdf2_hmac("sha256", password.encode(), salt, iterations)
    client = hmac.new(salted, b"Client Key", hashlib.sha256).digest()
    server = hmac.new(salted, b"Server Key", hashlib.sha256).digest()
    stored = hashlib.sha256(client).hexdigest()
    with open(path, "w") as out:
        out.write("harbrook-web-login 1\n%s\npbkdf2-sha256$%d$%s$%s$%s\n" %
                  (name, iterations, salt.hex(), stored, server.hex()))
    os.chmod(path, 0o600)


class Server:
    def __init__(self, bin_dir, env, control_port, web_port):
        self.args = [os.path.join(bin_dir, "hbkserver"), "-console", "-control_port", str(control_port),
                     "-web_server_port", str(web_port)]
        self.env = env
        self.process = None
        self.output = ""

    def start(self):
        # Only what this start prints counts: an earlier run's lines are
        # still in the output.
        mark = len(self.read()) if self.process else 0
        self.process = subprocess.Popen(self.args, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        os.set_blocking(self.process.stdout.fileno(), False)
        self.wait_for("Harbrook Initialization Completed", start=mark)

    def read(self):
        try:
            chunk = self.process.stdout.read()
        except (TypeError, BlockingIOError):
            chunk = None
        if chunk:
            self.output += chunk
        return self.output

    def wait_for(self, text, seconds=60, start=0):
        end = time.time() + seconds
        while text not in self.read()[start:]:
            if time.time() > end or self.process.poll() is not None:
                raise AssertionError("no '%s' in:\n%s" % (text, self.output))
            time.sleep(0.1)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(30)
        self.read()


def main():
    bin_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/bin")
    artefacts = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/web-screenshots")
    os.makedirs(artefacts, exist_ok=True)
    places = tempfile.mkdtemp(prefix="hbk-web-")
    env = dict(os.environ)
    env.update({"XDG_CONFIG_HOME": places + "/config", "HOME": places + "/home",
                "HARBROOK_STATE_DIR": places + "/state", "HARBROOK_CONF_DIR": places + "/conf",
                "HARBROOK_KEY_FILE": places + "/conf/key", "HARBROOK_BIND_ADDRESS": "127.0.0.1"})
    for sub in ("conf", "home", "config/Harbrook"):
        os.makedirs(os.path.join(places, sub), exist_ok=True)
    with open(places + "/conf/key", "w") as key:
        key.write(secrets.token_hex(16) + "\n")
    os.chmod(places + "/conf/key", 0o600)
    tree = places + "/tree"
    for directory in range(30):
        os.makedirs("%s/d%03d" % (tree, directory), exist_ok=True)
        for index in range(100):
            with open("%s/d%03d/f%03d.txt" % (tree, directory, index), "w") as out:
                out.write("x" * index)
    # Two saved commands through the utility: the analysis to run and one
    # whose name is markup.
    for name, xml_name in (("Quick Analysis", "Quick Analysis"), (SCRIPT_NAME, "&lt;img src=x onerror=alert(1)&gt;")):
        path = places + "/command.xml"
        with open(path, "w") as out:
            out.write("<analyze name='%s'><inputs mode='SAVED-LIST'><dir>%s</dir></inputs></analyze>\n" %
                      (xml_name, tree))
        subprocess.run([os.path.join(bin_dir, "harbrook"), "-import_command", "-xml", path], env=env, check=True,
                       stdout=subprocess.DEVNULL)
    web_login_file(places + "/config/Harbrook/web_login", "webadmin", "Pa55 word")

    control_port, web_port = free_port(), free_port()
    server = Server(bin_dir, env, control_port, web_port)
    server.start()
    base = "http://127.0.0.1:%d/" % web_port

    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,900"):
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    service = webdriver.chrome.service.Service("/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    shots = []

    def shot(name):
        path = os.path.join(artefacts, "%02d-%s.png" % (len(shots) + 1, name))
        driver.save_screenshot(path)
        shots.append(path)
        # A page never runs the markup of a name: no alert is open.
        try:
            alert = driver.switch_to.alert
            raise AssertionError("a script ran on %s: %s" % (name, alert.text))
        except NoAlertPresentException:
            pass

    def wait(condition, seconds=30):
        WebDriverWait(driver, seconds, poll_frequency=0.1).until(lambda d: condition())

    def sid():
        return re.search(r"sid=([0-9a-f]{32})", driver.current_url).group(1)

    def button(label):
        return driver.find_element(By.XPATH, "//input[@value='%s']" % label)

    try:
        driver.get(base)
        wait(lambda: "login" in driver.current_url)
        # The buttons are in the login box, under its fields.
        box = driver.find_element(By.XPATH, "//table[@class='login']").rect
        for label in ("Login", "Cancel"):
            rect = button(label).rect
            assert box["x"] <= rect["x"] and rect["x"] + rect["width"] <= box["x"] + box["width"], (label, rect, box)
            assert box["y"] <= rect["y"] and rect["y"] + rect["height"] <= box["y"] + box["height"], (label, rect, box)
        shot("login")
        driver.find_element(By.NAME, "username").send_keys("webadmin")
        driver.find_element(By.NAME, "password").send_keys("wrong")
        button("Login").click()
        wait(lambda: "incorrect" in driver.page_source)
        shot("login-failed")
        driver.get(base + "login")
        driver.find_element(By.NAME, "username").send_keys("webadmin")
        driver.find_element(By.NAME, "password").send_keys("Pa55 word")
        button("Login").click()
        wait(lambda: "status?sid=" in driver.current_url)
        session = sid()
        body = driver.find_element(By.TAG_NAME, "body").text
        assert SCRIPT_NAME in body, body
        shot("status")

        # The status page follows the analysis, started meanwhile by a post
        # of the session's form token, until its row shows "Completed",
        # without a reload.
        driver.find_element(By.LINK_TEXT, "Quick Analysis").click()
        wait(lambda: "command?sid=" in driver.current_url)
        cid = re.search(r"cid=(\d+)", driver.current_url).group(1)
        shot("command")
        driver.get(base + "status?sid=" + session)
        driver.execute_script("window.hbkNotReloaded = true;")
        row = driver.find_element(By.XPATH, "//tr[@cid='%s']" % cid)
        assert row.find_elements(By.TAG_NAME, "td")[2].text == "Idle"
        token = driver.find_element(By.NAME, "token").get_attribute("value")
        cookie = driver.get_cookie("hbk_sid")["value"]
        request = urllib.request.Request(base + "start_command?sid=%s&cid=%s" % (session, cid),
                                         data=urllib.parse.urlencode({"token": token}).encode(),
                                         headers={"Cookie": "hbk_sid=" + cookie})
        urllib.request.urlopen(request, timeout=30).read()
        wait(lambda: row.find_elements(By.TAG_NAME, "td")[2].text == "Completed", 120)
        assert driver.execute_script("return window.hbkNotReloaded === true;"), "the page was reloaded"
        shot("status-completed")
        driver.get(base + "command?sid=%s&cid=%s" % (session, cid))
        assert driver.find_element(By.ID, "status_text").text == "Completed"
        assert driver.find_element(By.ID, "status_files").text == "3000"
        shot("command-completed")
        driver.find_element(By.XPATH, "//input[@value='Errors']").click()
        shot("command-errors")

        # The page of the markup-named command shows its name as text.
        script_row = None
        driver.get(base + "status?sid=" + session)
        for link in driver.find_elements(By.XPATH, "//table[@id='commands_table']//a[starts-with(@href,'command?')]"):
            if link.text == SCRIPT_NAME:
                script_row = link.get_attribute("href")
        assert script_row, driver.page_source
        driver.get(script_row)
        assert SCRIPT_NAME in driver.find_element(By.TAG_NAME, "body").text
        shot("command-markup-name")

        # Add, rename and delete a command.
        driver.get(base + "status?sid=" + session)
        button("Add Command").click()
        driver.find_element(By.NAME, "command_name").send_keys("Browser Command")
        shot("add-command")
        button("Add").click()
        wait(lambda: "Browser Command" in driver.page_source)
        link = driver.find_element(By.LINK_TEXT, "Browser Command")
        cid = re.search(r"cid=(\d+)", link.get_attribute("href")).group(1)
        driver.get(base + "rename_command?sid=%s&cid=%s" % (session, cid))
        field = driver.find_element(By.NAME, "command_name")
        field.clear()
        field.send_keys("Renamed Command")
        shot("rename-command")
        button("Save").click()
        wait(lambda: "Renamed Command" in driver.page_source)
        driver.get(base + "delete_command?sid=%s&cid=%s" % (session, cid))
        shot("delete-command")
        button("Yes").click()
        wait(lambda: "status?sid=" in driver.current_url)
        assert "Renamed Command" not in driver.page_source
        shot("status-after-delete")

        # The settings pages.
        for page in ("settings", "setup_ports", "setup_login", "setup_smtp", "setup_odbc", "about", "help",
                     "message_console", "start_all_commands", "stop_all_commands"):
            driver.get(base + "%s?sid=%s" % (page, session))
            if page == "help":
                # No link without a host ("http:///..."): without one the
                # topics link to the help pages the server ships.
                links = [a.get_attribute("href") for a in driver.find_elements(By.XPATH, "//ul[@class='help']//a")]
                assert not [link for link in links if link.startswith("http:///")], links
                assert len(links) == 7 and all("/resources/server_" in link for link in links), links
                driver.get(links[0])
                assert "Harbrook" in driver.find_element(By.TAG_NAME, "body").text, links[0]
                driver.get(base + "%s?sid=%s" % (page, session))
            shot(page)

        # An advanced option kept across the server's restart and a new start.
        driver.get(base + "server_options?sid=" + session)
        # Only what the server reads: no option of the desktop client.
        for desktop in ("Show Main Toolbar", "Minimize To System Tray", "Start Minimized", "Save Last GUI Layout"):
            assert desktop not in driver.find_element(By.TAG_NAME, "body").text, desktop
        option = driver.find_element(By.XPATH, "//table[@class='advanced_options']//input[@type='checkbox']")
        option_name = option.get_attribute("name")
        was = option.is_selected()
        option.click()
        shot("server-options")
        button("Save").click()
        wait(lambda: "restart_server" in driver.current_url)
        shot("restart")
        mark = len(server.read())
        button("Yes").click()
        server.wait_for("SERVER RESTART COMMAND", start=mark)
        server.wait_for("Web Interface Started on", start=mark)
        driver.get(base + "server_options?sid=" + session)
        assert driver.find_element(By.NAME, option_name).is_selected() != was
        server.stop()
        server.start()
        driver.get(base + "login")
        driver.find_element(By.NAME, "username").send_keys("webadmin")
        driver.find_element(By.NAME, "password").send_keys("Pa55 word")
        button("Login").click()
        wait(lambda: "status?sid=" in driver.current_url)
        session = sid()
        driver.get(base + "server_options?sid=" + session)
        assert driver.find_element(By.NAME, option_name).is_selected() != was
        shot("server-options-after-restart")

        # Logout; Back then finds the session gone.
        driver.get(base + "status?sid=" + session)
        driver.find_element(By.ID, "logout").click()
        wait(lambda: "login" in driver.current_url)
        driver.back()
        wait(lambda: "Session ID is invalid." in driver.page_source)
        shot("back-after-logout")
        print("browser test passed; %d screenshots in %s" % (len(shots), artefacts))
    finally:
        driver.quit()
        server.stop()


if __name__ == "__main__":
    main()
