#!/usr/bin/env python3
"""Writes the seed inputs of corpus/ (host-call sequences read by host_calls.cpp).

Each helper emits one operation in the byte layout host_calls.cpp reads.
Findings kept as regression cases sit beside the seeds under their own
names; this script leaves them alone.
"""
import os
import struct
import sys


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def instantiate(slot, w, h, depth_sel, orientation=0):
    # size class 0 (small): w % 40, h % 12; depth selector into {0,1,2,3,~0,1,2}
    return bytes([0, slot, 0, w, h, depth_sel, orientation])


def instantiate_absurd(slot, which, depth_sel=2):
    return bytes([0, slot, 5, which, depth_sel, 0])


def instantiate_raw(slot, w, h, depth_sel=2):
    return bytes([0, slot, 6]) + u32(w) + u32(h) + bytes([depth_sel, 0])


def instantiate_wide(slot, w_extra, h_extra, depth_sel=2):
    return bytes([0, slot, 7, w_extra, h_extra, depth_sel, 0])


def destroy(slot, live=True):
    return bytes([1, slot]) + (b"" if live else u32(0))


def set_param(slot, index, float_sel, extra=b"", garbage=0xDEADBEEF):
    # index selector 0: index = next byte % N; float selector indexes the
    # special values (18 + k: byte / 255)
    return bytes([2, slot, 0, index, float_sel]) + extra + u32(garbage)


def set_param_value(slot, index, byte_value):
    return set_param(slot, index, 18, bytes([byte_value]))


def set_param_far(slot):
    return bytes([2, slot, 6, 0, 14]) + u32(0x12345678)


def query(slot, sel, tail=b""):
    return bytes([3, slot, sel]) + u32(0xA5A5A5A5) + tail


def frame(slot, seed):
    return bytes([4, slot]) + u32(seed)


def frame_copy(slot, sel, seed):
    return bytes([5, slot, sel]) + u32(seed)


def frame_list(slot, count_sel, flags, seed, in_decl=b"\x00", out_decl=b"\x00", nulls=None, tail=b""):
    null_bytes = bytes([0, nulls]) if nulls is not None else bytes([1])
    return bytes([6, slot, count_sel, flags]) + null_bytes + u32(seed) + in_decl + out_decl + tail


def compare(slot, seed):
    return bytes([7, slot]) + u32(seed)


# declare(): selector 5 = width off, 6 = height off, 7 = pixel size; then how
WIDTH_PLUS_ONE = bytes([5, 0])
HEIGHT_ZERO = bytes([6, 2])
HEIGHT_HUGE = bytes([6, 4])
BPP_3 = bytes([7, 0])
BPP_4 = bytes([7, 1])
BPP_0 = bytes([7, 2])

SEEDS = {
    "seed-32bit-every-entry-point": instantiate(0, 16, 9, 2)
    + set_param_value(0, 0, 200)
    + frame(0, 1)
    + frame_copy(0, 0, 2)
    + frame_list(0, 0, 0, 3)
    + compare(0, 4),
    "seed-24bit-several-bands": instantiate(0, 37, 11, 1)
    + set_param_value(0, 1, 30)
    + frame(0, 5)
    + frame_copy(0, 1, 6)
    + frame_list(0, 0, 0, 7)
    + compare(0, 8),
    "seed-parameters-nan-inf-denormal": instantiate(0, 9, 9, 2)
    + b"".join(set_param(0, i, sel) for i, sel in enumerate([0, 2, 5, 6, 7, 10, 12, 13]))
    + set_param_far(0)
    + query(0, 2, bytes([0, 3]))  # display of parameter 3
    + query(0, 3, bytes([0, 1]))  # getParameter 1
    + frame(0, 9)
    + compare(0, 10),
    "seed-absurd-sizes-and-depths": b"".join(instantiate_absurd(0, k, d) for k, d in
                                             [(0, 2), (1, 2), (2, 1), (3, 2), (4, 2), (6, 1), (7, 2), (8, 2),
                                              (9, 1), (10, 2), (11, 1), (14, 2), (15, 1)])
    + instantiate(1, 4, 4, 0)
    + instantiate(1, 4, 4, 3)
    + instantiate(1, 4, 4, 4)
    + bytes([0, 1, 0, 4, 4, 7]) + u32(0x12345678) + b"\x00"
    + instantiate_raw(0, 0xFFFFFFFF, 0x10)
    + query(0, 10),
    "seed-frame-lists-malformed": instantiate(0, 8, 8, 2)
    + frame_list(0, 0, 0, 11, out_decl=BPP_3)
    + frame_list(0, 0, 0, 12, in_decl=BPP_3)
    + frame_list(0, 7, 0, 13)
    + frame_list(0, 7 * 12, 0, 14)
    + frame_list(0, 4, 0, 15)
    + frame_list(0, 0, 0, 16, in_decl=WIDTH_PLUS_ONE)
    + frame_list(0, 0, 0, 17, out_decl=HEIGHT_ZERO)
    + frame_list(0, 0, 0, 18, out_decl=HEIGHT_HUGE)
    + frame_list(0, 0, 0, 19, nulls=1)
    + frame_list(0, 0, 0, 20, nulls=2)
    + frame_list(0, 0, 0, 21, nulls=4)
    + frame_list(0, 0, 0, 22, nulls=8)
    + frame_list(0, 0, 1, 23, in_decl=BPP_0)
    + frame_list(0, 6 + 6 * 12, 4 | 8 | 32, 24, tail=u32(7))
    + frame_list(0, 0, 2, 25)
    + frame_list(0, 0, 1, 26),
    "seed-24bit-list-declaring-32bit": instantiate(0, 8, 8, 1)
    + frame_list(0, 0, 0, 27, out_decl=BPP_4)
    + frame_list(0, 0, 0, 28, in_decl=BPP_4)
    + frame_list(0, 0, 2, 29),
    "seed-two-instances": instantiate(0, 12, 5, 2)
    + instantiate(1, 5, 12, 1)
    + frame(0, 30)
    + frame(1, 31)
    + set_param_value(1, 0, 255)
    + frame_copy(1, 7 << 3, 32)
    + destroy(0)
    + frame(0, 33)
    + instantiate(0, 3, 3, 2)
    + frame_copy(0, 5, 34)
    + frame_copy(0, 4 << 3, 35)
    + frame_copy(0, 6 << 3, 36)
    + compare(1, 37)
    + destroy(1)
    + destroy(1, live=False),
    "seed-empty-frames": instantiate(0, 0, 5, 2)
    + instantiate(1, 7, 0, 1)
    + frame(0, 38)
    + frame_copy(1, 0, 39)
    + frame_list(0, 0, 0, 40)
    + compare(0, 41)
    + compare(1, 42),
    "seed-large-instance-small-lists": instantiate_absurd(0, 12, 2)
    + frame_list(0, 0, 0, 43, in_decl=WIDTH_PLUS_ONE)
    + frame_list(0, 0, 0, 44, out_decl=HEIGHT_ZERO)
    + frame_list(0, 0, 0, 45, out_decl=BPP_3)
    + query(0, 2, bytes([0, 0]))
    + instantiate_absurd(1, 5, 2)
    + frame_list(1, 0, 0, 46, out_decl=bytes([5, 2])),
    "seed-wide-rows": instantiate_wide(0, 63, 1, 2)
    + set_param_value(0, 0, 90)
    + frame(0, 47)
    + frame(0, 48)
    + compare(0, 49)
    + instantiate_wide(1, 1, 0, 1)
    + compare(1, 50),
    "seed-instance-free-codes": b"".join(query(0, s, bytes([0, k])) for s in range(6) for k in (0, 1, 21))
    + b"".join(query(0, s, u32(0)) for s in (6, 7, 8, 9, 10))
    + query(0, 12)
    + b"".join(query(0, 11, bytes([k]) + u32(1)) for k in range(7))
    + b"".join(query(0, 13, bytes([k]) + u32(99) + b"\x00") for k in range(8)),
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    print(f"{len(SEEDS)} seeds written to {out}", file=sys.stderr)


if __name__ == "__main__":
    main()
