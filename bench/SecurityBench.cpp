// What protecting a job costs: the authentication token and an encrypted preset value
// (made per job-note at every commit), and the block ciphers on their own.

#include "security/AES256CBC.h"
#include "security/KZCFEncryptedString.h"
#include "security/SHA1.h"
#include "security/SecurityKeys.h"
#include "security/Twofish.h"
#include "security/UserAuthLib.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

// Random key material for the run; nothing of it is kept.
void installBenchKeys() {
    // Built on the first call and shared by the later ones, so the two benchmarks that call this
    // function work with the same key bytes. Being static, it needs no capture in the lambda below
    // and outlives each lookup made through it.
    static std::map<SecurityKey, std::vector<uint8_t>> values = [] {
        // The fixed seed yields the same bytes in every run, so differing timings can't come from
        // differing keys.
        std::mt19937 random(2026);
        std::map<SecurityKey, std::vector<uint8_t>> v;
        for (SecurityKey key : {SecurityKey::AuthMasterKey, SecurityKey::EncryptedStringIV}) {
            std::vector<uint8_t> bytes(SecurityKeySize(key));
            for (auto& b : bytes)
                b = uint8_t(random());
            v[key] = bytes;
        }
        v[SecurityKey::EncryptedStringSalt] = {'b', 'e', 'n', 'c', 'h', 's', 'l', 't'};
        return v;
    }();
    SetSecurityKeySource([](SecurityKey key) -> std::optional<SecretBytes> {
        auto found = values.find(key);
        // A key that was not filled in above is reported as absent rather than as empty bytes.
        if (found == values.end())
            return std::nullopt;
        return SecretBytes(found->second);
    });
}

void BM_AuthenticationToken(benchmark::State& state) {
    installBenchKeys();
    std::string token;
    for (auto _ : state) {
        // The key source has to be installed before this call. The same string receives the token
        // in each round.
        AUTH_packAndEncrypt("operator", "password", "", UAL_DomainType, nullptr, &token);
        benchmark::DoNotOptimize(token.data());
    }
}
BENCHMARK(BM_AuthenticationToken)->Unit(benchmark::kMicrosecond);

void BM_EncryptedPresetValue(benchmark::State& state) {
    installBenchKeys();
    auto phrase = platform::String::fromUtf8("6B1F0C2E-9A3D-4E5F-8071-92A3B4C5D6E7");
    auto text = platform::String::fromUtf8("Department 4711");
    for (auto _ : state)
        benchmark::DoNotOptimize(KZCFCreateEncryptedString(text, phrase));
}
BENCHMARK(BM_EncryptedPresetValue)->Unit(benchmark::kMicrosecond);

// Argument 1 times EncryptBlock and argument 0 DefEncryptBlock. The key is set up once, outside
// the timing. Each round encrypts the previous round's output in place, so no round can start
// before the one ahead of it has finished.
void BM_AESBlock(benchmark::State& state) {
    uint8_t key[32] = {1}, iv[16] = {}, block[16] = {};
    AES256CBC aes;
    aes.MakeKey(key, iv);
    const bool tableDriven = state.range(0) != 0;
    for (auto _ : state) {
        if (tableDriven)
            aes.EncryptBlock(block, block);
        else
            aes.DefEncryptBlock(block, block);
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 16);
}
BENCHMARK(BM_AESBlock)->Arg(1)->Arg(0);

void BM_TwofishBlock(benchmark::State& state) {
    keyInstance key;
    cipherInstance cipher;
    makeKey(&key, DIR_ENCRYPT, 256, nullptr);
    reKey(&key);
    cipherInit(&cipher, MODE_ECB, nullptr);
    uint8_t block[16] = {};
    for (auto _ : state) {
        // The length is in bits: 128 bits are the 16 bytes counted below.
        blockEncrypt(&cipher, &key, block, 128, block);
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 16);
}
BENCHMARK(BM_TwofishBlock);

void BM_SHA1(benchmark::State& state) {
    std::vector<uint8_t> message(4096, 'a');
    uint32_t digest[5];
    for (auto _ : state) {
        // A fresh object for each round, since Result ends a digest. The 4096 bytes fill 64 blocks
        // of 64, and the padding adds one more.
        SHA1 sha;
        sha.Input(message.data(), message.size());
        sha.Result(digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}
BENCHMARK(BM_SHA1);

} // namespace

BENCHMARK_MAIN();
