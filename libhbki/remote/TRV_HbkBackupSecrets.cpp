#include "remote/TRV_HbkBackupSecrets.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_ConfigText.h"
#include "configobj/TRV_PasswordField.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Reporter.h"

namespace {

const char* const kSecretFields[] = {"EmailPassword", "OdbcPassword"};
constexpr const char* kSecretsField = "Secrets";

int IsSecretField(const std::string& name)
{
    for (const char* secret : kSecretFields) {
        if (name == secret)
            return 1;
    }
    return 0;
}

// The secrets from the opened text form: field lines of secret names only.
int ReadSecrets(const std::string& text, std::vector<std::pair<std::string, std::string>>* secrets)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        tagTRV_CONFIG_LINE line;
        if (!TRV_ParseConfigLine(text.data() + start, end - start, &line))
            return 0;
        if (line.Type == 'F') {
            if (!IsSecretField(line.Name))
                return 0;
            secrets->emplace_back(line.Name, line.Value);
        }
        start = end + 1;
    }
    return 1;
}

}  // namespace

const char* const* TRV_HbkBackupSecrets::GetSecretFields(uint32_t* count)
{
    if (count)
        *count = sizeof(kSecretFields) / sizeof(kSecretFields[0]);
    return kSecretFields;
}

int TRV_HbkBackupSecrets::Seal(TRV_ConfigObj* root, TRV_ConfigObj* userConfig, const char* passphrase)
{
    TRV_ConfigObj secrets(kSecretsField, nullptr);
    const int sealing = passphrase && *passphrase;
    for (const char* name : kSecretFields) {
        const char* value = userConfig->GetField(name);
        const int withheld = value && strcmp(value, TRV_PASSWORD_UNCHANGED_MARKER) == 0;
        if (sealing && withheld)
            TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkBackupSecrets::Seal: the server did not hand out %s: it is not in the backup", name);
        if (sealing && value && *value && !withheld && !secrets.AddField(name, value, 1))
            return 0;
        while (userConfig->DeleteField(name)) {
        }
    }
    if (!secrets.GetFieldCount())
        return 1;
    std::string text, sealed;
    TRV_AppendConfigText(text, &secrets);
    int ok = TRV_SealWithPassphrase(passphrase, text, sealed) && root->AddField(kSecretsField, sealed.c_str(), 1);
    std::fill(text.begin(), text.end(), '\0');
    if (!ok)
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkBackupSecrets::Seal: cannot encrypt the configuration secrets");
    return ok;
}

int TRV_HbkBackupSecrets::Open(const TRV_ConfigObj* root, TRV_ConfigObj* userConfig, const char* passphrase)
{
    const char* sealed = root->GetField(kSecretsField);
    if (!sealed)
        return 1;
    if (!passphrase || !*passphrase) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkBackupSecrets::Open: no passphrase given: the backup's secrets are not restored");
        return 1;
    }
    std::string text;
    std::vector<std::pair<std::string, std::string>> secrets;
    int ok = TRV_OpenWithPassphrase(passphrase, sealed, text) && ReadSecrets(text, &secrets);
    std::fill(text.begin(), text.end(), '\0');
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkBackupSecrets::Open: cannot decrypt the backup's secrets (wrong passphrase or "
                      "damaged file)");
        return 0;
    }
    for (const auto& [name, value] : secrets) {
        while (userConfig->DeleteField(name.c_str())) {
        }
        if (!userConfig->AddField(name.c_str(), value.c_str(), 1))
            return 0;
    }
    return 1;
}
