// Prepares the configuration of a server that a secure copy or sync
// benchmark talks to: the product configuration, and the console user's
// configuration with an administrator ("bench", password from the second
// argument), server-to-server transfers enabled and the directory given as
// the tree it serves. Run with the server's environment
// (HARBROOK_CONF_DIR, XDG_CONFIG_HOME, HOME, HARBROOK_STATE_DIR,
// HARBROOK_KEY_FILE) set as the server will have it.
//
//   secure_setup <served directory> <password>
#include <cstdio>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "monitors/TRV_Disk.h"
#include "monitors/TRV_DiskList.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: secure_setup <served directory> <password>\n");
        return 2;
    }
    TRV_HbkConfig product(23);
    uint32_t error = 0;
    if (!product.Init("harbrook") || !product.SaveConfig(&error)) {
        fprintf(stderr, "cannot write the product configuration (%u)\n", error);
        return 1;
    }
    product.LoadConfig(&error);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    if (!user.Init(nullptr))
        return 1;
    user.LoadConfig();
    TRV_HbkUser* added = nullptr;
    auto* disk = new TRV_Disk();
    disk->SetRootPath(argv[1]);
    if (!user.GetUserList()->AddUser("bench", argv[2], 0x3FFF, &added) ||
        !user.SetAdvancedOption("Enable Server-To-Server File Transfers", 1) || !user.GetDiskList()->AddDisk(disk) ||
        !user.SaveConfig()) {
        fprintf(stderr, "cannot write the user configuration\n");
        return 1;
    }
    return 0;
}
