// Fuzz target "net_message": the reader of the remote interface's frames
// (what a server reads from any client that connects, and a client from its
// server). A payload is read or refused without fault; what reads must write
// back to a frame that reads back equal.
#pragma once

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "fuzz/targets/FuzzCheck.h"
#include "net/TRV_NetFrame.h"
#include "net/TRV_NetMessage.h"

namespace hbk_fuzz {

inline int FuzzNetMessage(const uint8_t* data, size_t size)
{
    tagTRV_NET_FRAME_HEADER header;
    std::string name;
    const uint8_t* rest = nullptr;
    size_t restSize = 0;
    if (TRV_NetDecodeHeader(data, size, &header, &name, &rest, &restSize))
        HBK_FUZZ_CHECK(rest + restSize == data + size);

    TRV_NetMessage message;
    if (!TRV_NetDecodeMessage(data, size, &header, &message))
        return 0;
    std::string frame;
    TRV_NetEncodeMessage(&frame, header.Sequence, header.Kind, message);
    HBK_FUZZ_CHECK(frame.size() >= TRV_NET_FRAME_PREFIX);
    HBK_FUZZ_CHECK(TRV_NetDecodeLength(reinterpret_cast<const uint8_t*>(frame.data())) ==
                   frame.size() - TRV_NET_FRAME_PREFIX);
    TRV_NetMessage back;
    tagTRV_NET_FRAME_HEADER again;
    HBK_FUZZ_CHECK(TRV_NetDecodeMessage(reinterpret_cast<const uint8_t*>(frame.data()) + TRV_NET_FRAME_PREFIX,
                                        frame.size() - TRV_NET_FRAME_PREFIX, &again, &back));
    HBK_FUZZ_CHECK(again.Sequence == header.Sequence && again.Kind == header.Kind);
    HBK_FUZZ_CHECK(std::string(back.GetCommandName()) == message.GetCommandName());
    HBK_FUZZ_CHECK(back.GetData()->Compare(message.GetData()));
    return 0;
}

}  // namespace hbk_fuzz
