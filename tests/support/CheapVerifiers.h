// Test helper: a global test environment that makes the password verifiers
// of accounts cheaper (the fewest rounds a client accepts instead of the
// product's cost), so that suites that make accounts and log in many times
// stay short; the programs a test starts log in with the verifiers made
// here. A test
// executable registers it once (REGISTER_CHEAP_VERIFIERS_ENV in one of its
// files).
#pragma once

#include <gtest/gtest.h>

#include "config/TRV_HbkUser.h"
#include "digest/TRV_LoginVerifier.h"

class CheapVerifiersEnv : public ::testing::Environment {
public:
    void SetUp() override { TRV_HbkUser::SetVerifierIterations(TRV_LOGIN_MIN_ITERATIONS); }
    void TearDown() override { TRV_HbkUser::SetVerifierIterations(0); }
};

#define REGISTER_CHEAP_VERIFIERS_ENV()                                                                  \
    static ::testing::Environment* const g_CheapVerifiersEnv [[maybe_unused]] =                        \
        ::testing::AddGlobalTestEnvironment(new CheapVerifiersEnv)
