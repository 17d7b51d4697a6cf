/*
 * Each step runs the receive parser once. The dump step acknowledges headers and packets and
 * compares the stored word offset with the slot's announced length.
 */
#include "support/parsersteps.h"

bool takeMessageStep(Ziduz2000& image, uint32_t& type)
{
    image.receiveHandler();
    type = image.getReceivedMessageType();
    return image.messageComplete();
}

bool receiveDumpStep(Ziduz2000& image, unsigned char slot)
{
    image.receiveHandler();
    if (!image.messageComplete())
        return false;
    if (image.getReceivedMessageType() == Ziduz2000::DUMP_HEADER) {
        image.sendAck(0, 0);
    } else if (image.getReceivedMessageType() == Ziduz2000::DATA_PACKET) {
        image.handleReceivedDataPacket();
        image.sendAck(0, image.packetNumber());
        return image.wordOffset() >= image.m_sample_length_words_au32[slot];
    }
    return false;
}
