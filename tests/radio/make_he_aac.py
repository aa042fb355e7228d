#!/usr/bin/env python3
"""Turns a mono AAC-LC stream in ADTS (as ffmpeg's own encoder writes it) into
HE-AAC the way stations send it: each frame gets a spectral band replication
(SBR) element after its audio, signalled implicitly, so that a decoder finds
out only while decoding that the stream plays at twice the rate its headers
say. FFmpeg's encoder makes no SBR; the element added here describes an empty
upper band, which is enough for a decoder to run its SBR stage and double the
rate, while the tone in the lower band stays at its pitch.

The envelope spans the SBR range's low-resolution bands: six for these
header values at 48 kHz (24 kHz AAC), which FFmpeg's decoder reads without
complaint; a wrong count makes it report a misread SBR element.

Usage: make_he_aac.py INPUT.aac OUTPUT.aac
"""

import sys

ID_FIL = 6
EXT_SBR_DATA = 13


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, value, count):
        for shift in range(count - 1, -1, -1):
            self.bits.append((value >> shift) & 1)

    def extend(self, other):
        self.bits.extend(other.bits)


def sbr_payload(low_bands):
    """One SBR extension for a single channel element: a header (start band
    index 5, stop at twice the start, linear bands, one noise band) and one
    fixed envelope of the lowest energy over LOW_BANDS bands."""
    bits = Bits()
    bits.put(EXT_SBR_DATA, 4)
    bits.put(1, 1)   # bs_header_flag
    bits.put(0, 1)   # bs_amp_res
    bits.put(5, 4)   # bs_start_freq
    bits.put(14, 4)  # bs_stop_freq: twice the start
    bits.put(0, 3)   # bs_xover_band
    bits.put(0, 2)   # reserved
    bits.put(1, 1)   # bs_header_extra_1
    bits.put(0, 2)   # bs_freq_scale: linear
    bits.put(0, 1)   # bs_alter_scale
    bits.put(0, 2)   # bs_noise_bands: one noise band
    bits.put(0, 1)   # bs_header_extra_2
    # sbr_single_channel_element
    bits.put(0, 1)   # bs_data_extra
    bits.put(0, 2)   # bs_frame_class: FIXFIX
    bits.put(0, 2)   # one envelope
    bits.put(0, 1)   # bs_freq_res: low
    bits.put(0, 1)   # bs_df_env: in frequency
    bits.put(0, 1)   # bs_df_noise: in frequency
    bits.put(0, 2)   # bs_invf_mode of the noise band
    bits.put(0, 7)   # the envelope's first value
    for _ in range(low_bands - 1):
        bits.put(0, 2)  # a difference of 0 (code "00")
    bits.put(31, 5)  # the noise floor's value: none
    bits.put(0, 1)   # bs_add_harmonic_flag
    bits.put(0, 1)   # bs_extended_data
    while len(bits.bits) % 8:
        bits.put(0, 1)
    return bits


def frames(data):
    at = 0
    while at + 7 <= len(data):
        if data[at] != 0xFF or data[at + 1] & 0xF0 != 0xF0:
            raise ValueError("not an ADTS frame at byte %d" % at)
        length = ((data[at + 3] & 0x03) << 11) | (data[at + 4] << 3) | (data[at + 5] >> 5)
        yield data[at:at + length]
        at += length


def with_sbr(frame, payload):
    protection_absent = frame[1] & 1
    header_length = 7 if protection_absent else 9
    if not protection_absent or (frame[6] & 0x03) != 0:
        raise ValueError("only frames of one block without CRC are handled")
    header, body = bytearray(frame[:header_length]), frame[header_length:]
    body_bits = []
    for byte in body:
        body_bits.extend((byte >> shift) & 1 for shift in range(7, -1, -1))
    # The block ends with ID_END (111) and zeros up to the byte's end.
    last_one = max(i for i, bit in enumerate(body_bits) if bit)
    end_starts = last_one - 2
    if body_bits[end_starts:last_one + 1] != [1, 1, 1]:
        raise ValueError("no end element found")
    out = Bits()
    out.bits = body_bits[:end_starts]
    count = len(payload.bits) // 8
    if count >= 15:
        raise ValueError("SBR payload too long")
    out.put(ID_FIL, 3)
    out.put(count, 4)
    out.extend(payload)
    out.put(7, 3)  # ID_END
    while len(out.bits) % 8:
        out.put(0, 1)
    new_body = bytes(int("".join(map(str, out.bits[i:i + 8])), 2)
                     for i in range(0, len(out.bits), 8))
    length = header_length + len(new_body)
    header[3] = (header[3] & 0xFC) | (length >> 11)
    header[4] = (length >> 3) & 0xFF
    header[5] = ((length & 0x07) << 5) | (header[5] & 0x1F)
    return bytes(header) + new_body


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        data = f.read()
    payload = sbr_payload(low_bands=6)
    with open(target, "wb") as f:
        for frame in frames(data):
            f.write(with_sbr(frame, payload))


if __name__ == "__main__":
    main()
