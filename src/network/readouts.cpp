// The impedance and reflection readouts of the status column. The values
// come from the point quantities of the reading point; each is nudged just
// before printing so that a value a hair below a power of ten prints with a
// one-digit mantissa.
#include "network/readouts.h"

#include <cmath>
#include <string>

#include "core/error_policy.h"
#include "core/number_format.h"

namespace vtr {

namespace {

constexpr int kReadoutCol = 60;
constexpr int kTextColour = 15;
constexpr std::string_view kFivePlaces = "+#.####^^^^";
constexpr std::string_view kDegrees = "+###.##";
constexpr std::string_view kDecibels = "+##.###^^^^";

void printValue(Framebuffer& fb, int row, std::string_view label, double v,
                std::string_view picture = kFivePlaces) {
  std::string text(label);
  text += formatPicture(picture, v);
  fb.printText(row, kReadoutCol, text, kTextColour);
}

// The phase with the blanks that cover what a longer readout left there.
void printPhase(Framebuffer& fb, double phaseDeg) {
  std::string text = "phi= ";
  text += formatPicture(kDegrees, phaseDeg);
  text += "      ";
  fb.printText(9, kReadoutCol, text, kTextColour);
}

// The one-character status cell at row 25, column 60.
void blankStatusCell(Framebuffer& fb) {
  fb.printText(25, kReadoutCol, " ", kTextColour);
  fb.printText(25, kReadoutCol, " ", kTextColour);
}

}  // namespace

void nudgeImpedanceReadout(PointQuantities& pq, double& shownG, double& shownB) {
  for (double* p :
       {&shownG, &shownB, &pq.r, &pq.x, &pq.q, &pq.zMag, &pq.swr, &pq.lp, &pq.cp, &pq.ls, &pq.cs}) {
    *p = readoutNudge(*p, kReadoutFactor);
  }
}

void nudgeReflectionReadout(PointQuantities& pq, double& gammaRe, double& gammaIm, double lnToDb,
                            double& dB) {
  if (pq.gammaMag == 0) {
    dB = kDecibelOfZero;
  } else {
    // dB = lnToDb * ln|gamma| = 20 log10 |gamma|
    assignIfFinite(dB, lnToDb * std::log(pq.gammaMag));
  }
  // The sentinel stands for minus infinity and stays round (-10.000E+22);
  // its 16-digit text (-9.999999999999999E+022) would otherwise be nudged.
  if (dB != kDecibelOfZero) dB = readoutNudge(dB, kDecibelFactor);
  for (double* p : {&pq.gammaMag, &pq.phaseDeg, &gammaRe, &gammaIm}) {
    *p = readoutNudge(*p, kReadoutFactor);
  }
}

void showImpedanceReadout(ProgramState& st, Framebuffer& fb) {
  PointQuantities& pq = st.pointQuantities;
  double shownG = 0, shownB = 0;
  // G = 1/Rp, B = -1/Xp (Xp stands for infinity where B is 0)
  assignIfFinite(shownG, 1 / pq.rp);
  assignIfFinite(shownB, -1 / pq.xp);
  if (pq.r == 0 && pq.x == 0) shownG = 1E+23;  // the short circuit
  // Remainders of the sentinels read as zero.
  if (std::fabs(shownB) < 1E-18) shownB = 0;
  if (std::fabs(shownG) < 1E-18) shownG = 0;
  nudgeImpedanceReadout(pq, shownG, shownB);

  const double mode = st.zReadoutMode;
  printValue(fb, 6, " G = ", shownG);
  if (mode == 0) printValue(fb, 7, " B = ", shownB);
  if (mode == 1) printValue(fb, 7, " Cp= ", pq.cp);
  if (mode == 2) printValue(fb, 7, " Lp= ", pq.lp);
  printValue(fb, 3, " R = ", pq.r);
  if (mode == 0) printValue(fb, 4, " X = ", pq.x);
  if (mode == 1) printValue(fb, 4, " Cs= ", pq.cs);
  if (mode == 2) printValue(fb, 4, " Ls= ", pq.ls);
  printValue(fb, 10, "  Q= ", pq.q);
  printValue(fb, 11, st.messages.msgSwr, pq.swr);
  printValue(fb, 5, "|z|= ", pq.zMag);

  showReflectionReadout(st, fb);
}

void showReflectionReadout(ProgramState& st, Framebuffer& fb) {
  PointQuantities& pq = st.pointQuantities;
  double db = 0;
  nudgeReflectionReadout(pq, st.gammaRe, st.gammaIm, st.lnToDb, db);

  const double mode = st.gammaReadoutMode;
  if (mode == 0) {
    printValue(fb, 8, "|r|= ", pq.gammaMag);
    printPhase(fb, pq.phaseDeg);
  } else if (mode == 1) {
    printValue(fb, 8, "Rer= ", st.gammaRe);
    printValue(fb, 9, "Imr= ", st.gammaIm);
  } else if (mode == 2) {
    printValue(fb, 8, " dB= ", db, kDecibels);
    printPhase(fb, pq.phaseDeg);
  }
}

void cycleImpedanceReadout(ProgramState& st, Framebuffer& fb) {
  blankStatusCell(fb);
  // X/B -> Cs/Cp -> Ls/Lp -> X/B
  if (st.zReadoutMode == 0) {
    st.zReadoutMode = 1;
  } else if (st.zReadoutMode == 1) {
    st.zReadoutMode = 2;
  } else if (st.zReadoutMode == 2) {
    st.zReadoutMode = 0;
  }
  showImpedanceReadout(st, fb);
}

void cycleReflectionReadout(ProgramState& st, Framebuffer& fb) {
  blankStatusCell(fb);
  // |r|/phi -> dB/phi -> Re/Im -> |r|/phi
  if (st.gammaReadoutMode == 0) {
    st.gammaReadoutMode = 2;
  } else if (st.gammaReadoutMode == 2) {
    st.gammaReadoutMode = 1;
  } else if (st.gammaReadoutMode == 1) {
    st.gammaReadoutMode = 0;
  }
  showReflectionReadout(st, fb);
}

}  // namespace vtr
