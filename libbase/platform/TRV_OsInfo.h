// What the product tells its update server about the system it runs on:
// whether the computer is a member of a directory domain (realmd/sssd
// joined: a "[domain/...]" section in /etc/sssd/sssd.conf) and whether it is
// set up as a server (systemd's default target is not the graphical one).
// Plain functions; thread-safe.
#pragma once

int TRV_IsOsInDomain();
int TRV_IsOsServer();
