// TRV_HttpPage: one HTML page of the embedded web server, built by a page
// handler and sent by TRV_HttpServer: the title, the style sheet, the
// scripts, the attributes of the body tag and the body text; or, in place of
// a page, a redirect. The handler writes markup with AddString (the caller
// escapes every outside text it formats in, TRV_FormatHtmlString) and the
// server builds the document with Build. One request's object, one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TRV_HttpPage {
public:
    // Starts the body (a page opened twice keeps what it has); a non-empty
    // title replaces the page's title. 1.
    int OpenPage(const char* title);
    void SetTitle(const char* title) { m_Title = title ? title : ""; }
    const std::string& GetTitle() const { return m_Title; }
    void SetStyleSheet(const char* path) { m_StyleSheet = path ? path : ""; }
    void AddScript(const char* path, const char* type = "text/javascript");
    // Attributes written inside the body tag as given (the caller's own
    // markup, never outside text).
    void SetBodyTags(const char* tags) { m_BodyTags = tags ? tags : ""; }
    // Appends the formatted text to the body; 0 when it cannot be formatted.
    int AddString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int AddText(const std::string& text);
    // The page becomes a redirect to the address (relative to the page). 1.
    int RedirectTo(const char* address);
    const std::string& GetRedirect() const { return m_Redirect; }
    const std::string& GetBody() const { return m_Body; }
    // The whole document: doctype, head (title, style sheet, scripts) and
    // body.
    std::string Build() const;

private:
    std::string m_Title;
    std::string m_StyleSheet;
    std::vector<std::pair<std::string, std::string>> m_Scripts;
    std::string m_BodyTags;
    std::string m_Body;
    std::string m_Redirect;
};
