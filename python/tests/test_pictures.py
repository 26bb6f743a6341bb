"""Designs draw themselves: the Smith chart with the chain's path and its
schematic, and the response plot, as SVG, PNG and PDF, in a notebook
(_repr_svg_, _repr_png_) and into files."""
import struct
import xml.etree.ElementTree as ET

import pytest

import vantiro


def _design():
    return vantiro.Design(z0=50, f0=100, load=25 - 30j,
                          elements=[vantiro.L(0.0875352, "S"), vantiro.C(31.831, "P")])


def _png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    return struct.unpack(">II", data[16:24])


def test_notebook_reprs_are_valid_svg_and_png():
    d = _design()
    svg = ET.fromstring(d._repr_svg_())
    assert svg.tag.endswith("svg")
    # The chart and the schematic strip below it: taller than a bare chart
    # (720 x 780) of vtr-eval --smith.
    assert _png_size(d._repr_png_()) == (720, 950)
    result = vantiro.optimise(50, (95, 105), 25 - 30j, max_elements=2)[0]
    assert ET.fromstring(result._repr_svg_()).tag.endswith("svg")


def test_pictures_into_files_by_their_extension(tmp_path):
    d = _design()
    d.smith(tmp_path / "chart.pdf")
    d.plot([90, 95, 100, 105, 110], path=tmp_path / "response.png")
    assert (tmp_path / "chart.pdf").read_bytes()[:5] == b"%PDF-"
    _png_size((tmp_path / "response.png").read_bytes())
    # The same picture as bytes without a path.
    assert d.plot([90, 95, 100, 105, 110], format="png") == (tmp_path / "response.png").read_bytes()


@pytest.mark.parametrize("call, message", [
    (lambda d: d.smith(format="gif"), "png, svg or pdf"),
    (lambda d: d.plot([100, 90]), "must rise"),
    (lambda d: d.plot([100]), "at least 2 frequencies"),
    (lambda d: d.smith(swr_limit=0.5), "SWR limit"),
])
def test_bad_picture_requests_raise_value_error(call, message):
    with pytest.raises(ValueError, match=message):
        call(_design())
