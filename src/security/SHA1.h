#pragma once

#include <cstddef>
#include <cstdint>

// SHA-1 message digest. Feed the message with Input, in as many pieces as convenient, then
// read the five hash words with Result. Reset starts a new message.
class SHA1 {
public:
    SHA1();
    virtual ~SHA1();

    void Reset();

    // Appends `length` bytes to the message. Input after the result was taken, or a message
    // longer than 2^64 - 1 bits, marks the object corrupted.
    void Input(const uint8_t* bytes, size_t length);
    void Input(const char* bytes, size_t length) {
        Input(reinterpret_cast<const uint8_t*>(bytes), length);
    }

    // Fills `words` with the five hash words, H0 first. Answers false, leaving `words`
    // untouched, when the object is corrupted.
    bool Result(uint32_t* words);

private:
    void ProcessMessageBlock();
    void PadMessage();

    uint32_t mH[5];
    uint32_t mLengthLow;  // message length in bits, low half
    uint32_t mLengthHigh; // and high half
    uint8_t mMessageBlock[64];
    int mMessageBlockIndex;
    bool mComputed;
    bool mCorrupted;
};
