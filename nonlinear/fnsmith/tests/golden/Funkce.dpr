library Funkce;
  uses SysUtils, Dialogs, Controls, Math;
  type
    TFce=array of Double;
    TYmat=array of Double;
    TXmat=array of array of Double;
    TXindex=array of Integer;
    TParamsFunction = array of Double;

procedure SFunkce(Rad:Integer; Y:TYmat; X:TXmat; XIndex:TXIndex;
P:TParamsFunction; var S:Double; var NK:Boolean; var f:TFce);stdcall;

{ Za èarou napište program v Pascalu pro regresní funkci f[k]
  f[k] ...... hodnota regresní funkce v k-tém øádku dat, závisí na parametrech
              p[1], p[2], ... a na nezávisle promìnných x[1,k], x[2,k], ...
  S ......... souèet ètvercù odchylek f[k] od namìøených hodnot y[k]
  Xindex[k] . øádek zdrojové matice, ze kterého je k-tý øádek dat
              (øádky s chybìjícími hodnotami se do èíslování nepoèítají)
  NK ........ nastavte na False, když funkci nelze vyhodnotit (pøedem je True)
  Rad ....... poèet øádkù dat, k = 1..Rad
        NÁPOVÌDU PØED ULOŽENÍM VYMAŽTE !!!!
####################################################################}
  var
    k:Integer;
  begin
    S:=0;
    for k:=1 to Rad do
      begin
        f[k]:=p[1]+p[2]*exp(-p[3]*x[1,k]);
        S:=S+sqr(f[k]-y[k]);
      end;
  end;
exports 
SFunkce;
begin
end.
