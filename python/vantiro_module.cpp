// The compiled core of the Python module vantiro: the script design of the
// C++ library (tools/script_design.h) with numpy arrays in and out. Nothing
// is computed here; the Python package (vantiro/__init__.py) holds the
// documented interface.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/atomic_file.h"
#include "core/program_version.h"
#include "core/stop_check.h"
#include "tools/command_line_tool.h"
#include "tools/design_pictures.h"
#include "tools/script_design.h"

namespace py = pybind11;

namespace {

using Frequencies = py::array_t<double, py::array::c_style | py::array::forcecast>;
// One chain row as Python passes it: kind, value, connection, aux0..aux2.
using Row = std::tuple<std::string, double, std::string, double, double, double>;

// gammaOf lets the library write its results straight into the buffer of a numpy array through a
// reinterpret_cast, which works only while the two types agree in size and alignment. The
// assertion does not look at the order of the members, so re must stay ahead of im.
static_assert(sizeof(vtr::Complex) == sizeof(std::complex<double>) &&
                  alignof(vtr::Complex) == alignof(std::complex<double>),
              "numpy's complex128 holds vtr::Complex values");

// A one-letter text as its character code; anything else is no kind or
// connection (code 0, refused by the library's check).
double codeOf(const std::string& letter) {
  // "L" gives 76, while "" and "LC" give 0. The step through unsigned char keeps a byte above 127
  // from turning into a negative code where char is signed.
  return letter.size() == 1 ? static_cast<double>(static_cast<unsigned char>(letter[0])) : 0;
}
// The way back from codeOf, for reading a chain: 76 gives "L". A code below 1, from 128 up or NaN
// gives an empty text, since a lone byte above 127 is not valid UTF-8 and could not become a
// Python str. codeOf turns the empty text into 0 again.
std::string letterOf(double code) {
  return code >= 1 && code < 128 ? std::string(1, static_cast<char>(code)) : std::string();
}

// Frequencies asked of a measured load (a Touchstone file's): none inside
// its data is a ValueError, some outside a UserWarning at the caller's line,
// with the tools' texts (tools/command_line_tool.h).
template <class... Asked>
void checkMeasuredReach(const std::shared_ptr<const vtr::MeasuredLoad>& load, const Asked&... asked) {
  // Null means that the load does not come from a Touchstone file; then there is no data range to
  // compare with.
  if (!load) return;
  // The pack goes on unchanged and picks the overload: gammaOf and tolerance_yield pass a pointer
  // and a count, match and optimise an optional f0 with an optional band.
  const vtr::AskedFrequencies a = vtr::askedFrequencies(*load, asked...);
  const std::string text = vtr::outsideDataText(*load, "the load", a);
  if (a.reach == vtr::DataReach::Outside) throw vtr::ScriptError(vtr::ScriptError::Kind::BadValue, text);
  // PyErr_WarnEx returns nonzero when the caller's warning filter makes an error of the warning.
  // The Python exception is then already set, and error_already_set carries it out through the C++
  // frames. Level 1 is the Python function that called the core, so level 2 is that function's
  // caller. This needs the GIL, so the check has to come before any release.
  if (!text.empty() && PyErr_WarnEx(PyExc_UserWarning, text.c_str(), 2) != 0) throw py::error_already_set();
}

// The measured load a design's start impedance follows, if any.
std::shared_ptr<const vtr::MeasuredLoad> measuredOf(const vtr::ScriptDesign& d) { return d.measuredLoad(); }

// A band the library will accept; another is refused there with its message.
bool usableBand(double low, double high) { return low > 0 && high >= low && std::isfinite(high); }

// Ctrl-C during a computation without the GIL: the calling thread takes the
// GIL now and then to let Python run its signal handlers; when one raises
// (KeyboardInterrupt), the computation stops (vtr::Stopped) and the
// handler's exception is what Python sees.
bool pythonSignalRaised() {
  // The computation runs with the GIL released, so it has to be taken back before any call into
  // Python. The wait can be long if another Python thread is holding it.
  py::gil_scoped_acquire gil;
  // A nonzero result leaves the handler's exception set in this thread, where the exception
  // translator later finds it. Python runs signal handlers in its main thread only, so a
  // computation started from another thread is not stopped this way.
  return PyErr_CheckSignals() != 0;
}

// Evaluates the input reflection coefficient at each frequency of an array of any shape.
// Everything that touches Python (the checks, a possible warning, the output array) is done first,
// and only the bare computation runs without the GIL.
py::array_t<std::complex<double>> gammaOf(const vtr::ScriptDesign& d, const Frequencies& f, int threads,
                                          int arcPoints, bool exact) {
  // Made while the GIL is held because it reads the design, which another Python thread could
  // change once the GIL is released.
  const vtr::BandEvaluation e = d.evaluation(arcPoints);
  vtr::checkFrequencies(f.data(), static_cast<std::size_t>(f.size()));
  checkMeasuredReach(measuredOf(d), f.data(), static_cast<std::size_t>(f.size()));
  // The result takes the shape of the input, so a 3 by 4 grid of frequencies gives a 3 by 4 grid
  // of values. Frequencies is forced to C order and the new array has it by default, so the same
  // flat index means the same element in both.
  py::array_t<std::complex<double>> out(f.request().shape);
  auto* gamma = reinterpret_cast<vtr::Complex*>(out.mutable_data());
  const auto n = static_cast<std::size_t>(f.size());
  {
    // Declared before the release and therefore destroyed after it: the GIL is held again by the
    // time stop goes away.
    const vtr::StopCheck stop(pythonSignalRaised);
    // No Python object may be created, changed or released in this scope. If the computation
    // throws, the destructor takes the GIL back before pybind11 translates the exception.
    py::gil_scoped_release released;
    e.inputGammas(f.data(), gamma, n, threads, stop, exact ? vtr::BlockMath::Exact : vtr::BlockMath::Fast);
  }
  return out;
}

// Without a base object pybind11 copies the numbers into the new array, so a local vector may be
// passed and may die afterwards.
py::array_t<double> arrayOf(const std::vector<double>& v) { return py::array_t<double>(v.size(), v.data()); }

}  // namespace

// The name has to equal that of the built extension file, because Python's import looks for the
// function PyInit__vantiro in it.
PYBIND11_MODULE(_vantiro, m) {
  m.doc() = "The compiled core of vantiro; use the vantiro package.";
  m.attr("__version__") = vtr::kProgramVersion;

  // An exception that neither handler catches leaves the lambda again, and pybind11 offers it to
  // the translators registered earlier. Standard C++ exceptions thus keep their usual Python
  // counterparts.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const vtr::ScriptError& e) {
      // File errors become OSError and every other kind ValueError, so a new kind needs a case
      // here if scripts are to tell it apart.
      PyErr_SetString(e.kind == vtr::ScriptError::Kind::File ? PyExc_OSError : PyExc_ValueError, e.what());
    } catch (const vtr::Stopped&) {
      // The exception of the signal handler that stopped it is set already.
      if (!PyErr_Occurred()) PyErr_SetNone(PyExc_KeyboardInterrupt);
    }
  });

  py::class_<vtr::StartImpedance>(m, "StartImpedance", R"(The start impedance as the "I" command takes it.

Parameters
----------
form : str
    "I" impedance R = value1 (ohm) with unit "X" (value2 = X ohm, fixed),
    "C" (value2 in pF) or "L" (uH) in series, following the frequency;
    "A" admittance G = value1 (S) with unit "B" (value2 = B in S, fixed),
    "C" (pF) or "L" (uH) in parallel, following the frequency;
    "C" the reflection coefficient |G| = value1 (0 up to 10) at the phase
    value2 in degrees.
Read back from a design, "F" is a load table and "P" a start point taken
at the cursor (value1, value2 then |G| and its phase).

Notes
-----
Series: X = -1/(2 pi f C 1E-6) or 2 pi f L; parallel: B = 2 pi f C 1E-6 or
-1/(2 pi f L); G_start = (z - 1)/(z + 1) with z = (R + jX)/Z0.)")
      .def(py::init([](const std::string& form, double v1, const std::string& unit, double v2) {
             // A text that is not exactly one byte long becomes '?' instead of being judged by its
             // first letter: "IX" must not pass as "I".
             return vtr::StartImpedance{form.size() == 1 ? form[0] : '?', unit.size() == 1 ? unit[0] : '?',
                                        v1, v2};
           }),
           py::arg("form"), py::arg("value1"), py::arg("unit") = " ", py::arg("value2") = 0.0)
      .def_property_readonly("form", [](const vtr::StartImpedance& s) { return std::string(1, s.form); })
      .def_property_readonly("unit", [](const vtr::StartImpedance& s) { return std::string(1, s.unit); })
      .def_readonly("value1", &vtr::StartImpedance::value1)
      .def_readonly("value2", &vtr::StartImpedance::value2);

  py::class_<vtr::LoadTableRows>(m, "LoadTable", R"(A load that follows the frequency.

Made by read_load, load_from_touchstone and load_from_skrf; give it as a
design's load. A Touchstone load keeps every point and is interpolated
linearly in its reflection coefficient at the file's reference impedance;
a load file (.inp) is a table of up to 200 rows interpolated linearly in R
and X. Outside the data the end point holds, as in the workbench; the
evaluations refuse frequencies wholly outside a Touchstone load's data
(ValueError) and warn about those partly outside.
``f_mhz``, ``r_ohm`` and ``x_ohm`` are the points as numpy arrays (R and X
from the reflection coefficient for a Touchstone load, infinite for an
open); ``len()`` the number of points.)")
      .def("__len__", &vtr::LoadTableRows::size)
      .def(
          "column",
          [](const vtr::LoadTableRows& t, std::size_t c) {
            // The index is unsigned, so pybind11 already refuses a negative column with a
            // TypeError; only the upper end is left to test.
            if (c > 2)
              throw vtr::ScriptError(vtr::ScriptError::Kind::BadValue, "a load table has columns 0..2");
            std::vector<double> v;
            for (std::size_t k = 0; k < t.size(); ++k) v.push_back(t.at(k, c));
            return arrayOf(v);
          },
          "Column 0 (MHz), 1 (R) or 2 (X) as a numpy array.")
      // Pickled as ("table", rows of MHz, R, X) or ("measured", reference
      // ohm, points of MHz, Re G, Im G).
      .def(py::pickle(
          [](const vtr::LoadTableRows& t) {
            py::list rows;
            // A measured load is pickled as reflection coefficients and not through at(), because
            // R and X of an open are infinite and could not give the point back.
            if (t.measured) {
              for (const vtr::MeasuredPoint& p : t.measured->points)
                rows.append(py::make_tuple(p.fMhz, p.gamma.re, p.gamma.im));
              return py::make_tuple("measured", t.measured->referenceOhm, rows);
            }
            for (std::size_t k = 0; k < t.size(); ++k)
              rows.append(py::make_tuple(t.at(k, 0), t.at(k, 1), t.at(k, 2)));
            // The 0.0 fills the place of the reference impedance, so that both kinds are tuples of
            // three, as the reader below demands.
            return py::make_tuple("table", 0.0, rows);
          },
          [](const py::tuple& state) {
            if (state.size() != 3)
              throw vtr::ScriptError(vtr::ScriptError::Kind::BadValue,
                                     "a pickled load table holds three values");
            return vtr::loadRowsOfKind(state[0].cast<std::string>(), state[1].cast<double>(),
                                       state[2].cast<std::vector<std::array<double, 3>>>());
          }));
  m.def("read_load", &vtr::readLoadTableFile, py::arg("path"), py::arg("port") = 1);
  m.def("load_from_touchstone", &vtr::loadTableFromTouchstone);

  // The array properties build a new numpy array at every access. Writing to one does not change
  // the result, and a loop should fetch it once and keep it.
  py::class_<vtr::YieldResult>(m, "YieldResult", R"(The tolerance yield of Design.yield_.

``copies`` drawn, ``passing`` of them with SWR <= the limit at every
frequency, ``yield_percent`` = 100 passing / copies; per frequency of the
band (numpy arrays) the lowest (worst), median and highest return loss in
dB, RL = -20 log10 |G|, and the highest and lowest SWR over the copies.)")
      .def_readonly("copies", &vtr::YieldResult::copies)
      .def_readonly("passing", &vtr::YieldResult::passing)
      .def_property_readonly("yield_percent", &vtr::YieldResult::yieldPercent)
      .def_property_readonly("worst_rl_db", [](const vtr::YieldResult& y) { return arrayOf(y.worstRl); })
      .def_property_readonly("median_rl_db", [](const vtr::YieldResult& y) { return arrayOf(y.medianRl); })
      .def_property_readonly("best_rl_db", [](const vtr::YieldResult& y) { return arrayOf(y.bestRl); })
      .def_property_readonly("worst_swr", [](const vtr::YieldResult& y) { return arrayOf(y.worstSwr); })
      .def_property_readonly("best_swr", [](const vtr::YieldResult& y) { return arrayOf(y.bestSwr); });

  py::class_<vtr::ScriptDesign>(m, "Design")
      .def(py::init<>())
      .def(py::init<const vtr::ScriptDesign&>())
      .def_property("z0", &vtr::ScriptDesign::z0, &vtr::ScriptDesign::setZ0)
      .def_property("f0", &vtr::ScriptDesign::f0, &vtr::ScriptDesign::setF0)
      .def_property("start", &vtr::ScriptDesign::start, &vtr::ScriptDesign::setStart)
      .def_property_readonly("has_load_table", &vtr::ScriptDesign::hasLoadTable)
      .def_property("load_table", &vtr::ScriptDesign::loadTable, &vtr::ScriptDesign::setLoadTable)
      .def_property_readonly("start_gamma",
                             [](const vtr::ScriptDesign& d) {
                               const vtr::Complex g = d.startGamma();
                               return std::complex<double>(g.re, g.im);
                             })
      .def_property(
          "rows",
          [](const vtr::ScriptDesign& d) {
            // Python gets a new list each time, so appending to design.rows changes only that
            // list; the chain changes when a whole list is assigned.
            std::vector<Row> rows;
            for (const vtr::ElementValues& e : d.elements())
              rows.emplace_back(letterOf(e.kind), e.value, letterOf(e.connection), e.aux0, e.aux1, e.aux2);
            return rows;
          },
          [](vtr::ScriptDesign& d, const std::vector<Row>& rows) {
            // The chain is built completely before the design is touched. The row ("L", 0.05, "S",
            // 0, 0, 0) becomes {76, 0.05, 83, 0, 0, 0}.
            std::vector<vtr::ElementValues> chain;
            for (const auto& [kind, value, connection, a0, a1, a2] : rows)
              chain.push_back({codeOf(kind), value, codeOf(connection), a0, a1, a2});
            d.setElements(chain);
          })
      .def("gamma", &gammaOf, py::arg("freqs_mhz"), py::arg("threads") = 0, py::arg("arc_points") = 1,
           py::arg("exact") = true)
      .def(
          "tolerance_yield",
          [](const vtr::ScriptDesign& d, const Frequencies& f, const std::vector<double>& tol,
             long long copies, double swrLimit, int threads, int arcPoints) {
            // The elements tol[0] to tol[5] are read by index below, so the length must be settled
            // first. Their order has to match the fields of vtr::Tolerances.
            if (tol.size() != 6) {
              throw vtr::ScriptError(vtr::ScriptError::Kind::BadValue,
                                     "the tolerances are six percentages Z, C, L, TLEN, TZ, N");
            }
            // A copy of its own, since another Python thread could write to the array while the
            // GIL is released. It also flattens an array of any shape, so the result's
            // per-frequency arrays have one dimension.
            const std::vector<double> band(f.data(), f.data() + f.size());
            const vtr::BandEvaluation e = d.evaluation(arcPoints);
            // An empty band skips both checks and goes on to toleranceYield as it is.
            if (!band.empty()) {
              vtr::checkFrequencies(band.data(), band.size());
              checkMeasuredReach(measuredOf(d), band.data(), band.size());
            }
            const vtr::StopCheck stop(pythonSignalRaised);
            // Held until the lambda returns. The result is still a C++ value then, and pybind11
            // makes the Python object from it after the GIL is back.
            py::gil_scoped_release released;
            // A negative count becomes 0; converted directly, -1 would ask for
            // 18446744073709551615 copies with a 64-bit size_t.
            const std::size_t n = copies < 0 ? 0 : static_cast<std::size_t>(copies);
            return e.toleranceYield(band, vtr::Tolerances{tol[0], tol[1], tol[2], tol[3], tol[4], tol[5]}, n,
                                    swrLimit, threads, stop);
          },
          py::arg("freqs_mhz"), py::arg("tol"), py::arg("copies"), py::arg("swr_limit"), py::arg("threads"),
          py::arg("arc_points"))
      .def("write", &vtr::ScriptDesign::writeNetFile)
      .def("net_file_bytes", [](const vtr::ScriptDesign& d) { return py::bytes(d.netFileText()); });
  // Pictures: format "png", "svg" or "pdf"; the bytes.
  m.def("design_picture", [](const vtr::ScriptDesign& d, const std::string& what, const std::string& format,
                             const std::vector<double>& fMhz, double swrLimit, const std::string& title) {
    vtr::PlotFormat f{};
    // The lookup takes a file extension with its dot, so "png" is passed as ".png"; f is used only
    // if it succeeds.
    if (!vtr::plotFormatOf("." + format, f))
      throw vtr::ScriptError(vtr::ScriptError::Kind::BadValue, "a picture is png, svg or pdf, not " + format);
    std::string bytes;
    {
      py::gil_scoped_release unlocked;
      // Only "smith" selects the Smith chart; any other text gives the response picture. No stop
      // check is passed, so Ctrl-C takes effect after the picture is done.
      bytes = what == "smith" ? vtr::designSmithPicture(d, f, fMhz, swrLimit, title)
                              : vtr::designResponsePicture(d, f, fMhz, swrLimit, title);
    }
    // As bytes, because a returned std::string would be decoded as UTF-8, which the first byte of
    // a PNG (0x89) already breaks.
    return py::bytes(bytes);
  });
  m.def("write_file", [](const std::string& path, const py::bytes& data) {
    std::string error;
    if (!vtr::writeFileAtomically(path, std::string(data), error))
      throw vtr::ScriptError(vtr::ScriptError::Kind::File, path + ": " + error);
  });
  m.def("read_net", &vtr::ScriptDesign::readNetFile);
  m.def("design_from_net_file", [](const py::bytes& data, const std::string& name) {
    return vtr::ScriptDesign::fromNetFileText(std::string(data), name);
  });

  m.def(
      "match",
      [](double z0, double f0, std::optional<std::complex<double>> loadOhm,
         std::optional<vtr::LoadTableRows> table, std::optional<std::pair<double, double>> line,
         std::optional<std::pair<double, double>> band, const std::string& eSeries) {
        vtr::MatchOptions o;
        o.z0Ohm = z0;
        o.f0Mhz = f0;
        if (loadOhm) o.loadOhm = vtr::Complex{loadOhm->real(), loadOhm->imag()};
        // From here on the table is to be read through o.loadTable; the parameter has been moved
        // from.
        o.loadTable = std::move(table);
        if (line) {
          o.lineOhm = line->first;
          o.velocityFactor = line->second;
        }
        if (band) o.band = vtr::SweepBand{band->first, band->second};
        o.eSeries = eSeries;
        // The reach is tested only for values the library will accept. With f0 = -1 or a band of
        // 105 to 95 the user should get the library's message about that value, not one about the
        // load's data.
        if (o.loadTable && f0 > 0 && std::isfinite(f0) && (!band || usableBand(band->first, band->second)))
          checkMeasuredReach(o.loadTable->measured, std::optional<double>(f0), band);
        vtr::MatchDesigns r;
        {
          py::gil_scoped_release released;
          r = vtr::matchDesigns(o);
        }
        py::list networks;
        // The designs, and the rounded designs if there are any, run parallel to the listed
        // networks: index i means the same network in each.
        for (std::size_t i = 0; i < r.listing.networks.size(); ++i) {
          const vtr::ListedMatch& l = r.listing.networks[i];
          const vtr::MatchResponse& resp = l.response;
          py::dict d;
          d["family"] = std::string(vtr::matchFamilyName(l.solution.family));
          // pybind11 copies the design into the dictionary, so it outlives r.
          d["design"] = r.designs[i];
          d["swr_f0"] = vtr::swrOf(resp.gammaAtF0);
          d["nodal_q"] = resp.nodalQ;
          d["band_mhz"] = py::make_tuple(resp.bandLowMhz, resp.bandHighMhz);
          d["band_open"] = py::make_tuple(resp.lowOpen, resp.highOpen);
          d["worst_swr"] = resp.worstSwr ? py::cast(*resp.worstSwr) : py::none();
          // The rounded designs are there for all networks or for none; both e_series entries are
          // None in the second case.
          d["e_series_design"] = r.roundedDesigns.empty() ? py::none() : py::cast(r.roundedDesigns[i]);
          d["e_series_swr_f0"] = r.roundedDesigns.empty() ? py::none() : py::cast(l.roundedSwr);
          networks.append(d);
        }
        const vtr::Complex z = r.listing.loadAtF0;
        return py::make_tuple(std::complex<double>(z.re, z.im), r.listing.matched, networks);
      },
      py::arg("z0"), py::arg("f0"), py::arg("load_ohm"), py::arg("load_table"), py::arg("line"),
      py::arg("band"), py::arg("e_series"));

  m.def(
      "optimise",
      [](double z0, std::pair<double, double> band, std::optional<double> f0, int maxParts,
         const std::vector<std::string>& topologies, std::optional<std::complex<double>> loadOhm,
         std::optional<vtr::LoadTableRows> loadRows, const std::string& loadModel, std::optional<double> qL,
         std::optional<double> qC, const std::string& eSeries, std::optional<std::pair<double, double>> tol,
         std::size_t copies, double swrLimit, bool rankByYield, int threads) {
        vtr::OptimiseOptions options;
        // A reference into options, so that all that is set through o travels along when options
        // is handed over below.
        vtr::BroadbandOptions& o = options.o;
        o.z0Ohm = z0;
        o.f1Mhz = band.first;
        o.f2Mhz = band.second;
        o.f0Mhz = f0;
        o.maxParts = maxParts;
        options.topologies = topologies;
        if (loadOhm) o.load.fixedOhm = vtr::Complex{loadOhm->real(), loadOhm->imag()};
        options.loadModel = loadModel;
        options.loadRows = std::move(loadRows);
        o.qL = qL;
        o.qC = qC;
        options.eSeries = eSeries;
        if (tol) {
          o.tolLPercent = tol->first;
          o.tolCPercent = tol->second;
        }
        o.copies = copies;
        o.swrLimit = swrLimit;
        o.rankByYield = rankByYield;
        o.threads = threads;
        // As in match, unusable values are left to the library's own message. This has to come
        // before options is moved away; f0 may be missing, the band may not.
        if (options.loadRows && usableBand(band.first, band.second) &&
            (!f0 || (*f0 > 0 && std::isfinite(*f0))))
          checkMeasuredReach(options.loadRows->measured, f0, std::optional(band));
        const vtr::StopCheck stop(pythonSignalRaised);
        // Only the address is stored, so stop must live until the search has returned; it does, as
        // a local of the whole lambda.
        o.stop = &stop;
        vtr::OptimiseDesigns r;
        {
          py::gil_scoped_release released;
          // options is given away here, and o refers into it, so neither may be read afterwards.
          r = vtr::optimiseDesigns(std::move(options));
        }
        // The search reports a stop by a flag in its result. Throwing Stopped brings it onto the
        // same path as the other computations: the translator leaves the signal handler's
        // exception in place, and the networks found so far are dropped.
        if (r.result.cancelled) throw vtr::Stopped{};
        const vtr::BroadbandResult& res = r.result;
        // A missing value becomes None, which a script can tell from a computed 0.
        const auto opt = [](const std::optional<double>& v) { return v ? py::cast(*v) : py::none(); };
        py::list networks;
        for (std::size_t i = 0; i < res.networks.size(); ++i) {
          const vtr::BroadbandNetwork& n = res.networks[i];
          py::dict d;
          d["topology"] = vtr::topologyText(n.topology);
          d["values"] = n.values;
          d["loss_ohm"] = n.lossOhm;
          d["worst_swr"] = n.worstSwr;
          d["series_values"] = n.seriesValues;
          d["series_loss_ohm"] = n.seriesLossOhm;
          d["series_worst_swr"] = opt(n.seriesWorstSwr);
          d["listed_worst_swr"] = n.listedWorstSwr;
          d["loss_written"] = n.lossWritten;
          d["bode_fano_gamma"] = opt(n.bodeFanoGamma);
          d["band_found"] = n.bandFound;
          d["band_mhz"] = py::make_tuple(n.bandLowMhz, n.bandHighMhz);
          d["band_open"] = py::make_tuple(n.lowOpen, n.highOpen);
          d["yield_percent"] = opt(n.yieldPercent);
          d["gamma_f0"] = std::complex<double>(n.gammaAtF0.re, n.gammaAtF0.im);
          d["design"] = r.designs[i];
          networks.append(d);
        }
        py::dict summary;
        summary["f0_mhz"] = res.f0Mhz;
        summary["freqs_mhz"] = arrayOf(res.fMhz);
        summary["load_worst_swr"] = res.loadWorstSwr;
        summary["bode_fano_gamma"] = opt(res.bodeFanoGamma);
        summary["bound_model"] = res.boundModel ? py::cast(vtr::loadModelText(*res.boundModel)) : py::none();
        summary["matched"] = res.matched;
        summary["start_follows_load"] = res.startFollowsLoad;
        return py::make_tuple(summary, networks);
      },
      py::arg("z0"), py::arg("band"), py::arg("f0"), py::arg("max_elements"), py::arg("topologies"),
      py::arg("load_ohm"), py::arg("load_rows"), py::arg("load_model"), py::arg("q_l"), py::arg("q_c"),
      py::arg("e_series"), py::arg("tol"), py::arg("copies"), py::arg("swr_limit"), py::arg("rank_by_yield"),
      py::arg("threads"));
}
